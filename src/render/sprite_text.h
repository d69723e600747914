// SpriteText: the component that puts a FontRenderer's text on screen, set
// up from a "SpriteText:" block.
//
// Called by: the Factory and readers, the render frame (DrawObjectText in
// the world pass, DrawDialogueTexts after the "Textbox" object), the text
// trigger behaviours.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/component.h"
#include "core/game_object.h"
#include "render/font_renderer.h"

class SpriteText : public Component, public GAME_ENGINE::FontRenderer {
  MW_CLASS(SpriteText)
  MW_CACHED_AS(spriteText)

 public:
  SpriteText();
  SpriteText(const SpriteText& other);
  SpriteText& operator=(const SpriteText&) = delete;
  ~SpriteText() override = default;

  SpriteText* Clone() const override { return new SpriteText(*this); }
  void Serialize(std::ostream& out) const override;
  // Looks the key up in the setter table; other keys are ignored.
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;

 private:
  void BuildSetters();
  std::map<std::string, std::function<void(const std::string&)>> setters_;
};

// World pass: while the time scale is above 0, one typewriter step and the
// text at its own x, y, for a listed object with a SpriteText.
void DrawObjectText(GameObject& object, float timeScale);
// Screen pass, after an object named "Textbox": the texts of the active
// "TEXTTRIGGER" objects, then of the active "TIMEDTEXTTRIGGER" objects, each
// at its own x, y, without a typewriter step.
void DrawDialogueTexts();
