/*
 * Bridges stream and text output; a kind whose Serialize calls WriteThrough must override Write,
 * or the two call each other endlessly.
 */
#include "core/component.h"

#include <sstream>

#include "core/tokeniser.h"

void Component::ReadBlockLine(std::string_view line) { Deserialize(KeyView(line), line); }

void Component::Write(TextOut& out) const {
  std::ostringstream text;
  Serialize(text);
  out << text.str();
}

void WriteThrough(const Component& component, std::ostream& out) {
  std::string text;
  TextOut to(text);
  component.Write(to);
  to.Finish();
  out << text;
}
