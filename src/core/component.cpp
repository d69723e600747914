#include "core/component.h"

#include "core/tokeniser.h"

void Component::ReadBlockLine(std::string_view line) { Deserialize(KeyView(line), line); }
