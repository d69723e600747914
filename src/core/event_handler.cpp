/*
 * Turns the block's Receiver and Sender lines into owned heap records and writes them back. Each
 * line is split into pairs, checked for their number and converted before its record joins a list,
 * so a rejected line leaves the lists unchanged. The leading values are taken by position, not by
 * key, so Serialize must write them in the order the readers expect.
 */
#include "core/event_handler.h"

#include "core/read_context.h"
#include "core/tokeniser.h"

EventHandler::EventHandler(const EventHandler& other) : Component(other) {
  for (const EventReceiver* r : other.receivers) receivers.push_back(r->Clone());
  for (const EventSender* s : other.senders) senders.push_back(s->Clone());
}

EventHandler::~EventHandler() { Clear(); }

void EventHandler::Clear() {
  for (EventReceiver* r : receivers) {
    // The manager keeps bare pointers, so the registrations must go before the delete; a sender's
    // destructor withdraws its own posted message.
    EventManager::UnregisterReceiver(r);
    delete r;
  }
  for (EventSender* s : senders) delete s;
  receivers.clear();
  senders.clear();
}

void EventHandler::Serialize(std::ostream& out) const {
  out << "---\n";
  out << "EventHandler:\n";
  for (const EventReceiver* r : receivers) {
    out << "Receiver: {functionName: " << r->fnName << ", monoName: " << r->monoName << ", msgName: " << r->msgName
        << "}\n";
  }
  for (const EventSender* s : senders) {
    out << "Sender: {msgType: " << s->msgType << ", msgName: " << s->msgName;
    // Write puts a comma before each field, so a message without fields ends right after msgName.
    if (s->message) s->message->Write(out);
    out << "}\n";
  }
}

void EventHandler::Deserialize(std::string_view key, std::string_view line) {
  if (key == "Receiver") ReadReceiverLine(std::string(line));
  if (key == "Sender") ReadSenderLine(std::string(line));
}

namespace {
// ParsePairs gives "1", "1", value for a line without braces: no pairs then.
std::vector<std::string> PairsOf(const std::string& line) {
  if (line.find('{') == std::string::npos) return {};
  return ParsePairs(line);
}
}  // namespace

bool EventHandler::ReadReceiverLine(const std::string& line) {
  const std::vector<std::string> pairs = PairsOf(line);
  if (pairs.size() < 3) {
    ReportMalformed("a Receiver line needs three pairs {functionName: f, monoName: m, msgName: n}");
    return false;
  }
  auto* r = new EventReceiver();
  r->fnName = ParseValue(pairs[0]);
  r->monoName = ParseValue(pairs[1]);
  r->msgName = ParseValue(pairs[2]);
  receivers.push_back(r);
  return true;
}

bool EventHandler::ReadSenderLine(const std::string& line) {
  const std::vector<std::string> pairs = PairsOf(line);
  if (pairs.size() < 2) {
    ReportMalformed("a Sender line needs at least {msgType: t, msgName: n}");
    return false;
  }
  int32_t type = 0;
  const std::string typeText = ParseValue(pairs[0]);
  if (!ParseIntField(typeText, type, "msgType")) return false;
  auto* s = new EventSender();
  if (!s->SetMessageType(type)) {
    ReportMalformed("unknown message type " + typeText + " (expected 0, 1 or 2)");
    delete s;
    return false;
  }
  s->msgName = ParseValue(pairs[1]);
  // Send posts under the message's own name, which would otherwise stay "Default Message".
  s->message->name = s->msgName;
  // Pairs from the third on are fields: {msgType: 1, msgName: hit, speed: 2} gives a ValueMessage
  // with speed 2. A field that does not convert is reported, but the sender is kept.
  for (size_t i = 2; i < pairs.size(); ++i) {
    if (!s->message->AddField(ParseKey(pairs[i]), ParseValue(pairs[i]))) {
      ReportMalformed("message field " + ParseKey(pairs[i]) + " is not a number");
    }
  }
  senders.push_back(s);
  return true;
}

bool EventHandler::AssignTo(Component& target) const {
  auto* t = dynamic_cast<EventHandler*>(&target);
  if (!t) return false;
  // Clearing the target first would empty this handler's own lists.
  if (t == this) return true;
  t->Clear();
  for (const EventReceiver* r : receivers) t->receivers.push_back(r->Clone());
  for (const EventSender* s : senders) t->senders.push_back(s->Clone());
  return true;
}
