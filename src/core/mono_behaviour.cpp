/*
 * Writes a behaviour out as a text block and hands each line read to the setter registered for its
 * key.
 */
#include "core/mono_behaviour.h"

#include "core/format.h"
#include "core/text_out.h"

MonoBehaviour::MonoBehaviour(const std::string& n) : name(n), id(n) {}

void MonoBehaviour::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void MonoBehaviour::Write(TextOut& out) const {
  out << "---\n";
  out << "MonoBehaviour:\n";
  // Without an owner the name before the bar is empty.
  out << (owner ? owner->m_Name : std::string()) << "| " << ClassName() << ":\n";
  for (const auto& [key, value] : floatParameters) out << key << ": " << AsText(value) << "\n";
  for (const auto& [key, value] : stringParameters) out << key << ": " << value << "\n";
}

void MonoBehaviour::Deserialize(std::string_view key, std::string_view line) {
  if (handlers.empty()) return;
  auto it = handlers.find(key);
  // A key with no handler is dropped without a report.
  if (it != handlers.end()) it->second(*this, std::string(line));
}

// Uses find rather than operator[], so an unknown name throws instead of adding a zero entry.
float MonoBehaviour::Param(const std::string& parameter) const {
  auto it = floatParameters.find(parameter);
  if (it == floatParameters.end()) {
    throw ErrorLog(ClassName(), 0,
                   "behaviour \"" + id + "\" has no parameter \"" + parameter + "\"");
  }
  return it->second;
}
