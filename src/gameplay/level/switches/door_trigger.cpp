/*
 * Start only picks the door's picture; the work happens when something enters, in two separate
 * steps. Opening looks at the visitor's tag, the hand-over at its name, and one contact can run
 * both, so a "Door" swings open and then passes its tag on. Both contact handlers reach the player
 * through Player(), not through the object that touched the door.
 */
#include "gameplay/level/switches/door_trigger.h"

#include "audio/audio_source.h"
#include "core/factory.h"
#include "gameplay/level/level_object_support.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/player_controller.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

// Searches by tag only when the kept handle no longer resolves. A failed search returns null, and
// the next call searches again.
GameObject* TriggerLogic::Player() {
  if (GameObject* found = player.Get()) return found;
  player = ObjectHandle(FindWithTag("PLAYER"));
  return player.Get();
}

void TriggerLogic::Start() {
  player = ObjectHandle(FindWithTag("PLAYER"));
  const std::string& tag = owner->m_TagString;
  const char* image = tag == "Door" ? "TransitDoorAlt.dds" : tag == "In" ? "TransitDoorClose.dds" : "TransitDoor.dds";
  SetSpriteImage(*GetComponent<SpriteRenderer>(), image, reportedImage_);
}

void TriggerLogic::OnTriggerEnter(GameObject* other) {
  if (!other || !owner) return;
  const std::string& tag = owner->m_TagString;
  if (!opened && tag == "Door" && other->m_TagString == "PLAYER") {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source->clips.empty()) source->Play(0);
    const bool flipped = owner->spriteRenderer && owner->spriteRenderer->flipX;
    const char* animation = flipped ? "flippedTransitDoor" : "TransitDoor";
    Animator* animator = owner->animator;
    if (animator && animator->animations.count(animation)) {
      animator->Play(animation, *owner);
    } else {
      // The door still hands over; it only does not swing open.
      ReportOnce(reportedNoAnimation_, std::string("TriggerLogic: the door has no animation \"") + animation + "\"");
    }
    // Set even when the animation is missing, so the sound plays for the first entry only.
    opened = true;
  }
  if (other->m_Name != "Player" || tag == "In") return;
  SceneManager* sequence = GetComponentOf<SceneManager>(Player());
  if (!sequence) {
    ReportOnce(reportedNoManager_, "TriggerLogic: the player carries no SceneManager; the door " + tag +
                                       " hands nothing over");
    return;
  }
  // A hand-over already under way is left alone. With levelKey "A" and a door "B", the first entry
  // gives previousLevel "A" and levelKey "B"; a second pass would make both "B" and lose "A".
  if (sequence->goOn) return;
  sequence->goOn = true;
  sequence->previousLevel = sequence->levelKey;
  sequence->levelKey = tag;
}

void TriggerLogic::OnTriggerExit(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  if (auto* controller = GetComponentOf<PlayerController>(Player())) controller->inputLocked = true;
}
