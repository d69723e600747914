/*
 * Runs the end screen as a small state machine on sprite alphas, advanced by Update: wait, fade,
 * hint, second page. Two flags, buttonShown and secondPage, gate the key presses, so a key pressed
 * too early does nothing. Start has to find the tagged objects first, since a missing picture or
 * hint leaves both flags unset.
 */
#include "gameplay/ui/end_behaviour.h"

#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "render/sprite_renderer.h"

namespace {
SpriteRenderer* SpriteOf(GameObject* object) { return object ? object->spriteRenderer : nullptr; }
}  // namespace

EndBehaviour::EndBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("Monologue Delay", 1.5f);
  SetParameter("Monologue Alpha Rate", 0.25f);
}

void EndBehaviour::Start() {
  textButton = ObjectHandle(FindWithTag("TEXTBUTTON"));
  monologue = ObjectHandle(FindWithTag("MONOLOGUE"));
  if (!monologue) missing_("monologue", "EndBehaviour: " + CurrentSceneFile + " has no \"MONOLOGUE\" picture");
  if (!textButton) missing_("button", "EndBehaviour: " + CurrentSceneFile + " has no \"TEXTBUTTON\" hint");
  // The level's fade screen does not cover the end screen.
  const std::vector<GameObject*> covers = FindObjectsByName("Transition");
  if (!covers.empty()) {
    if (SpriteRenderer* sprite = SpriteOf(covers.front())) sprite->colour[3] = 0.0f;
  }
}

void EndBehaviour::Update() {
  const float dt = GameTime.dt;
  // The reference writes the countdown back into the parameter, so the wait is spent across
  // frames.
  float& delay = ParamOrZero("Monologue Delay");
  if (delay > 0.0f) {
    delay -= dt;
  } else if (SpriteRenderer* picture = SpriteOf(monologue.Get())) {
    // At 0.25 a second, a picture starting at alpha 0 needs 4 seconds to become whole.
    if (picture->colour[3] < 1.0f) picture->colour[3] += dt * Param("Monologue Alpha Rate");  // may pass 1
    // The hint comes in the frame the picture is whole.
    if (picture->colour[3] >= 1.0f && !buttonShown) {
      if (SpriteRenderer* hint = SpriteOf(textButton.Get())) {
        hint->colour[3] = 1.0f;
        buttonShown = true;
      }
    }
  }
  if (buttonShown && Input::GetKeyDown("GroundPound") != 0) {
    if (SpriteRenderer* hint = SpriteOf(textButton.Get())) hint->colour[3] = 0.0f;
    if (SpriteRenderer* page = SpriteOf(owner)) page->colour[3] = 1.0f;
    secondPage = true;
  }
  // Tested after the page turn, so both keys in one frame turn the page and leave it.
  if (secondPage && Input::GetKeyDown("Jump") != 0) FactoryInstance->LoadScene("Main_Menu.txt", true);
}
