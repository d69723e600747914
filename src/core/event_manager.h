// Event system: messages sent by name that make behaviours of other objects
// run a function chosen by name.
//
// Owns: the one EventManager (receivers per message name, the messages posted
// since the last dispatch) and the three message kinds. Calls only
// MonoBehaviour::CallFunction. Called by the frame (Dispatch before every
// behaviour update), by the scene reader (RegisterReceiver) and by the
// EventHandler component, which unregisters its receivers when it goes.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

class MonoBehaviour;

// A named message with fields by key; the kinds differ in the value type.
class Message {
 public:
  virtual ~Message() = default;
  // Adds a field unless the key is there; false when the text does not
  // convert to the kind's value type (the field is then not added).
  virtual bool AddField(const std::string& key, const std::string& value) = 0;
  // ", key: value" for every field, in key order.
  virtual void Write(std::ostream& out) const = 0;
  virtual Message* Clone() const = 0;
  std::string name = "Default Message";
};

class StringMessage : public Message {
 public:
  bool AddField(const std::string& key, const std::string& value) override;
  void Write(std::ostream& out) const override;
  Message* Clone() const override { return new StringMessage(*this); }
  std::map<std::string, std::string> fields;
};

class ValueMessage : public Message {
 public:
  bool AddField(const std::string& key, const std::string& value) override;
  void Write(std::ostream& out) const override;
  Message* Clone() const override { return new ValueMessage(*this); }
  std::map<std::string, float> fields;
};

class KeyMessage : public Message {
 public:
  bool AddField(const std::string& key, const std::string& value) override;
  void Write(std::ostream& out) const override;
  Message* Clone() const override { return new KeyMessage(*this); }
  std::map<std::string, int32_t> fields;
};

// One function of one behaviour, called when a message of msgName arrives.
class EventReceiver {
 public:
  virtual ~EventReceiver() = default;
  virtual EventReceiver* Clone() const { return new EventReceiver(*this); }
  std::string msgName = "messageName";
  std::string monoName = "monoName";
  std::string fnName = "fnName";
  MonoBehaviour* target = nullptr;  // not owned
};

// Sends one message under msgName; owns the message.
class EventSender {
 public:
  EventSender() = default;
  EventSender(const EventSender& other);
  EventSender& operator=(const EventSender&) = delete;
  virtual ~EventSender();
  virtual EventSender* Clone() const { return new EventSender(*this); }
  // Makes the message of the type (0 string, 1 value, 2 key) once; false for
  // any other type. A sender that has a message keeps it.
  bool SetMessageType(int32_t type);
  void Send();
  Message* message = nullptr;
  std::string msgName;
  int32_t msgType = 0;
};

class EventManager {
 public:
  static EventManager& Instance();

  static void RegisterReceiver(const std::string& messageName, EventReceiver* receiver);
  // Removes every registration of the receiver (its handler is going away).
  static void UnregisterReceiver(const EventReceiver* receiver);
  // Forgets a posted message whose owner is going away.
  static void Forget(const Message* message);
  static void Post(const std::string& messageName, Message* message);
  static void Dispatch();
  // Back to empty (start-up of a fresh program in the same process).
  static void Reset();

  std::map<std::string, std::vector<EventReceiver*>> receivers;  // not owned
  std::map<std::string, Message*> posted;                         // not owned
};
