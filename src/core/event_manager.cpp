/*
 * Carries named messages from senders to behaviour functions in two steps. Send posts a pointer to
 * the sender's message, and Dispatch later takes the posted map, looks up the receivers registered
 * under each name and calls their functions. The manager owns neither receivers nor messages, so
 * their owners withdraw them through UnregisterReceiver and Forget before freeing them.
 */
#include "core/event_manager.h"

#include <algorithm>
#include <iostream>

#include "core/format.h"
#include "core/mono_behaviour.h"

namespace {
// Whole-text conversion that never throws.
bool ToInt(const std::string& text, int32_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol leaves errno alone on success, so an old ERANGE must be cleared first. The int32 bounds
  // matter where long has 64 bits: 3000000000 parses there but is refused.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}
}  // namespace

bool StringMessage::AddField(const std::string& key, const std::string& value) {
  fields.emplace(key, value);
  return true;
}
void StringMessage::Write(std::ostream& out) const {
  for (const auto& [k, v] : fields) out << ", " << k << ": " << v;
}

bool ValueMessage::AddField(const std::string& key, const std::string& value) {
  float v = 0.0f;
  if (!ReadFloat(value, v)) return false;
  fields.emplace(key, v);
  return true;
}
void ValueMessage::Write(std::ostream& out) const {
  for (const auto& [k, v] : fields) out << ", " << k << ": " << FormatFloat(v);
}

bool KeyMessage::AddField(const std::string& key, const std::string& value) {
  int32_t v = 0;
  if (!ToInt(value, v)) return false;
  fields.emplace(key, v);
  return true;
}
void KeyMessage::Write(std::ostream& out) const {
  for (const auto& [k, v] : fields) out << ", " << k << ": " << v;
}

// The message is cloned because each sender deletes its own; sharing one would free it twice.
EventSender::EventSender(const EventSender& other)
    : message(other.message ? other.message->Clone() : nullptr), msgName(other.msgName), msgType(other.msgType) {}

EventSender::~EventSender() {
  EventManager::Forget(message);
  delete message;
}

bool EventSender::SetMessageType(int32_t type) {
  if (type < 0 || type > 2) return false;
  // A later call with another valid type changes neither the message nor msgType.
  if (message) return true;
  if (type == 0) message = new StringMessage();
  if (type == 1) message = new ValueMessage();
  if (type == 2) message = new KeyMessage();
  msgType = type;
  return true;
}

void EventSender::Send() {
  if (!message) return;
  std::cout << "Sending message called:" << message->name << std::endl;
  EventManager::Post(message->name, message);
}

EventManager& EventManager::Instance() {
  static EventManager manager;
  return manager;
}

void EventManager::RegisterReceiver(const std::string& messageName, EventReceiver* receiver) {
  if (receiver) Instance().receivers[messageName].push_back(receiver);
}

void EventManager::UnregisterReceiver(const EventReceiver* receiver) {
  auto& all = Instance().receivers;
  for (auto it = all.begin(); it != all.end();) {
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), receiver), list.end());
    it = list.empty() ? all.erase(it) : std::next(it);
  }
}

void EventManager::Forget(const Message* message) {
  if (!message) return;
  auto& posted = Instance().posted;
  // Compares addresses, so the message leaves every name it was posted under.
  for (auto it = posted.begin(); it != posted.end();) it = it->second == message ? posted.erase(it) : std::next(it);
}

void EventManager::Post(const std::string& messageName, Message* message) {
  // A name holds one message until the next dispatch: a second post under it is dropped, even from
  // another sender.
  if (message) Instance().posted.emplace(messageName, message);
}

void EventManager::Dispatch() {
  EventManager& m = Instance();
  if (m.posted.empty()) return;
  // Delivered functions may post again: those wait for the next dispatch.
  std::map<std::string, Message*> posted;
  posted.swap(m.posted);
  for (const auto& [name, message] : posted) {
    auto found = m.receivers.find(name);
    // The walk uses a copy because a called function may register or unregister receivers and so
    // change the list. A name without receivers gives an empty copy, and its message is dropped.
    const std::vector<EventReceiver*> copy = found == m.receivers.end() ? std::vector<EventReceiver*>{} : found->second;
    std::cout << "For receivers:" << name << std::endl;
    for (EventReceiver* receiver : copy) {
      // A function delivered earlier in this walk may have removed it.
      auto live = m.receivers.find(name);
      if (live == m.receivers.end() ||
          std::find(live->second.begin(), live->second.end(), receiver) == live->second.end()) {
        continue;
      }
      if (!receiver->target) {
        std::cout << "No obj" << std::endl;
        continue;
      }
      // The receiver's own msgName must match as well; being registered under the name is not
      // enough.
      if (message->name == receiver->msgName) {
        std::cout << "Calling function that was set" << std::endl;
        receiver->target->CallFunction(receiver->fnName);
      }
    }
  }
}

void EventManager::Reset() {
  // Only the pointers go; the handlers and senders still own what they point to.
  Instance().receivers.clear();
  Instance().posted.clear();
}
