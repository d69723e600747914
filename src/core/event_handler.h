// EventHandler: an object's receivers and senders, read and written as its
// "EventHandler:" block. Owns both lists; its receivers leave the event
// manager when the handler goes, so a dispatch never reaches a destroyed
// behaviour. Copies clone every receiver and sender (a copy's receivers are
// its own and unregistered until the scene reader binds them).
#pragma once

#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/game_object.h"

class EventHandler : public Component {
  MW_CLASS(EventHandler)
  MW_CACHED_AS(eventHandler)

 public:
  EventHandler() = default;
  EventHandler(const EventHandler& other);
  EventHandler& operator=(const EventHandler&) = delete;
  ~EventHandler() override;

  EventHandler* Clone() const override { return new EventHandler(*this); }
  void Serialize(std::ostream& out) const override;
  // "Receiver" and "Sender" lines; any other key is ignored. A malformed
  // line is reported by file and line and skipped.
  void Deserialize(std::string_view key, std::string_view line) override;
  // Copy mode: the target's lists become clones of this handler's.
  bool AssignTo(Component& target) const override;

  bool ReadReceiverLine(const std::string& line);
  bool ReadSenderLine(const std::string& line);
  // Unregisters and frees every receiver and sender.
  void Clear();

  std::vector<EventReceiver*> receivers;  // owned
  std::vector<EventSender*> senders;      // owned
};
