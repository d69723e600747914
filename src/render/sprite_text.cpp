/*
 * Reads and writes an object's text settings as keyed lines and draws the text through the
 * FontRenderer base. Each object holds a table from key to a function that writes one of its own
 * settings; Deserialize looks keys up there and Serialize writes the same keys back. Of the two
 * drawing functions, one advances the text before drawing it and the other only draws.
 */
#include "render/sprite_text.h"

#include <ostream>

#include "core/factory.h"
#include "core/format.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "render/vec4_text.h"

SpriteText::SpriteText() { BuildSetters(); }

// The setters refer to fields of the object that built them, so a copy needs its own table; with
// the source's it would write into the source.
SpriteText::SpriteText(const SpriteText& other) : Component(other), GAME_ENGINE::FontRenderer(other) {
  BuildSetters();
}

void SpriteText::BuildSetters() {
  auto flag = [](bool& field, const char* key) {
    // `field` refers to a member, so the capture stays valid after the helper returns, for as long
    // as this object lives.
    return [&field, key](const std::string& line) {
      int32_t v = field ? 1 : 0;
      // Any nonzero number counts as true, -1 included; a failed parse leaves the flag as it was.
      if (ParseIntField(ParseValue(line), v, key)) field = v != 0;
    };
  };
  auto integer = [](int& field, const char* key) {
    return [&field, key](const std::string& line) {
      int32_t v = field;
      if (ParseIntField(ParseValue(line), v, key)) field = v;
    };
  };
  auto real = [](float& field, const char* key) {
    return [&field, key](const std::string& line) { ParseFloatField(ParseValue(line), field, key); };
  };
  setters_["m_active"] = flag(active, "m_active");
  setters_["fontSize"] = integer(fontSize, "fontSize");
  setters_["color"] = [this](const std::string& line) {
    // Collected aside first, so a line whose third item is bad leaves the whole old colour in
    // place.
    float c[4];
    for (size_t i = 0; i < 4; ++i)
      if (!ParseNumberItem(line, i, c[i], "color")) return;
    std::copy(c, c + 4, color);
  };
  setters_["text"] = [this](const std::string& line) { dialoguePath = ParseValue(line); };
  setters_["fontWidth"] = integer(fontWidth, "fontWidth");
  setters_["fontHeight"] = integer(fontHeight, "fontHeight");
  setters_["time"] = real(revealSpeed, "time");
  setters_["x"] = real(x, "x");
  setters_["y"] = real(y, "y");
  setters_["m_timed"] = flag(timed, "m_timed");
  setters_["m_default_timed_time"] = real(defaultPageDuration, "m_default_timed_time");
  setters_["timesFile"] = [this](const std::string& line) { timingsPath = ParseValue(line); };
}

void SpriteText::Deserialize(std::string_view key, std::string_view line) {
  // Unknown keys are skipped without a report.
  auto setter = setters_.find(std::string(key));
  if (setter != setters_.end()) setter->second(std::string(line));
}

void SpriteText::Serialize(std::ostream& out) const {
  // The keys must match those in BuildSetters, or a setting is lost when the block is read back.
  out << "---\n";
  out << "SpriteText:\n";
  out << "m_active: " << (active ? 1 : 0) << "\n";
  out << "fontSize: " << fontSize << "\n";
  out << "color: ";
  WriteVec4(out, glm::vec4(color[0], color[1], color[2], color[3]));
  out << "\n";
  out << "text: " << dialoguePath << "\n";
  out << "fontWidth: " << fontWidth << "\n";
  out << "fontHeight: " << fontHeight << "\n";
  out << "time: " << FormatFloat(revealSpeed) << "\n";
  out << "x: " << FormatFloat(x) << "\n";
  out << "y: " << FormatFloat(y) << "\n";
  out << "m_timed: " << (timed ? 1 : 0) << "\n";
  out << "m_default_timed_time: " << FormatFloat(defaultPageDuration) << "\n";
  out << "timesFile: " << timingsPath << "\n";
}

bool SpriteText::AssignTo(Component& target) const {
  auto* other = dynamic_cast<SpriteText*>(&target);
  if (!other) return false;
  // Assigns the FontRenderer part alone; the target keeps its own Component part.
  static_cast<GAME_ENGINE::FontRenderer&>(*other) = static_cast<const GAME_ENGINE::FontRenderer&>(*this);
  return true;
}

void DrawObjectText(GameObject& object, float timeScale) {
  // At time scale zero or below the text is neither advanced nor drawn.
  if (!object.spriteText || timeScale <= 0.0f) return;
  object.spriteText->Update();
  object.spriteText->RenderText(object.spriteText->x, object.spriteText->y);
}

// Takes no time scale and never calls Update, so these texts are drawn as they stand, even while
// time is stopped. All "TEXTTRIGGER" objects are drawn before the "TIMEDTEXTTRIGGER" ones.
void DrawDialogueTexts() {
  for (const char* tag : {"TEXTTRIGGER", "TIMEDTEXTTRIGGER"}) {
    for (GameObject* object : FindObjectsWithTag(tag)) {
      if (!object || !object->m_IsActive || !object->spriteText) continue;
      object->spriteText->RenderText(object->spriteText->x, object->spriteText->y);
    }
  }
}
