#include "core/component.h"

#include "core/tokeniser.h"

void Component::ReadBlockLine(const std::string& line) { Deserialize(ParseKey(line), line); }
