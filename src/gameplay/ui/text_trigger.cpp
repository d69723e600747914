/*
 * Shows a dialogue box while the player stands in the trigger. Enter prepares the voices and the
 * box, loads the dialogue and activates the text. Stay asks for the next page on a key press and,
 * once the text has run out, hides the box and releases what waited for it. Exit takes the display
 * down wherever the dialogue stood. The voice player and button handles come from Start, so it has
 * to run before the first trigger event.
 */
#include "gameplay/ui/text_trigger.h"

#include "audio/audio_source.h"
#include "audio/sound_behaviours.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/transform.h"
#include "gameplay/camera/cam_action_trigger.h"
#include "gameplay/level/scene_manager.h"
#include "render/sprite_renderer.h"
#include "render/sprite_text.h"

namespace {

constexpr float kVoiceNow = 999.0f;  // "TimeElapsedPlay" past any wait: the next clip plays

void SetAlpha(GameObject* object, float alpha) {
  if (object && object->spriteRenderer) object->spriteRenderer->colour[3] = alpha;
}

bool IsPlayer(const GameObject* other) { return other && other->m_Name == "Player"; }

}  // namespace

TextTriggerUIBehaviour::TextTriggerUIBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("SFXPlayer Index", 0.0f);
  SetParameter("PlaySound", 0.0f);
}

std::string TextTriggerUIBehaviour::VoicePlayerName(float index) {
  int n = 0;
  // The negated test sends NaN to the plain name too, along with 0 and negatives; an index of 2
  // gives "SFXPlayer2".
  if (!(index > 0.0f) || !ToIndex(index, n)) return "SFXPlayer";
  return "SFXPlayer" + std::to_string(n);
}

bool TextTriggerUIBehaviour::DialogueRanOut(const SpriteText& text) {
  // The end of the file alone is not enough: the last page may still be held in pageText. A file
  // that never opened does not count as run out.
  return text.dialogueStream.is_open() && text.dialogueStream.eof() && text.pageText.empty();
}

SpriteText* TextTriggerUIBehaviour::OwnText() {
  if (owner && owner->spriteText) return owner->spriteText;
  missing_("text", "TextTriggerUIBehaviour on " + (owner ? owner->m_Name : std::string("nothing")) +
                       ": the trigger has no SpriteText, so it shows no dialogue");
  return nullptr;
}

GameObject* TextTriggerUIBehaviour::TextBox() {
  GameObject* box = FindByGameObjectName("Textbox");
  if (!box) missing_("box", "TextTriggerUIBehaviour: " + CurrentSceneFile + " has no \"Textbox\"; no text box is shown");
  return box;
}

SFXManager* TextTriggerUIBehaviour::Voices() {
  // Voices switched off give null, so callers test the pointer and not the parameter.
  if (!(Param("PlaySound") > 0.0f)) return nullptr;
  return GetComponentOf<SFXManager>(voicePlayer.Get());
}

void TextTriggerUIBehaviour::Start() {
  // A trigger with exactly this name has its voices on, whatever the parameter held before.
  if (owner && owner->m_Name == "TextTrigger") SetParameter("PlaySound", 1.0f);
  const float index = Param("SFXPlayer Index");
  int n = 0;
  // 0 and below pass, because VoicePlayerName gives them the plain name; only a positive index
  // that cannot be converted leaves voicePlayer unset.
  if (index > 0.0f && !ToIndex(index, n)) {
    missing_("index", "TextTriggerUIBehaviour: \"SFXPlayer Index\" " + std::to_string(index) +
                          " names no voice player; the dialogue runs without voices");
  } else {
    voicePlayer = ObjectHandle(FindByGameObjectName(VoicePlayerName(index)));
  }
  textButton = ObjectHandle(FindWithTag("TEXTBUTTON"));
}

void TextTriggerUIBehaviour::OnTriggerEnter(GameObject* other) {
  // Every entering object refreshes the camera action, the player or not.
  camTrigger = ObjectHandle(FindByGameObjectName("CamTrigger"));
  if (!IsPlayer(other) || !owner) return;
  SpriteText* text = OwnText();
  if (!text) return;
  if (SFXManager* voices = Voices()) {
    if (text->timed) {
      voices->SetParameter("StartPlaying", 1.0f);  // the clips follow one another on its own timer
    } else {
      voices->SetParameter("PressToSkip", 1.0f);  // one clip now, one per page turn
      voices->SetParameter("TimeElapsedPlay", kVoiceNow);
    }
  }
  GameObject* box = TextBox();
  // No box means no dialogue: this return comes before the file is loaded and the text activated.
  if (!box) return;
  if (box->transform) box->transform->position = Vec2(kBoxX, kBoxY);
  SetAlpha(box, kBoxAlpha);
  // A timed text takes no key here, so the hint is shown only for an untimed one.
  if (!text->timed) SetAlpha(textButton.Get(), kButtonAlpha);
  if (box->spriteRenderer) {
    // Red is the box's own; green and blue tell timed (green) from untimed (blue).
    box->spriteRenderer->colour[1] = text->timed ? 0.6f : 0.3f;
    box->spriteRenderer->colour[2] = text->timed ? 0.3f : 0.6f;
  }
  text->LoadDialogue();
  if (!text->dialogueStream.is_open()) {
    missing_("file", "TextTriggerUIBehaviour: the dialogue file " + text->dialoguePath + " cannot be opened");
  }
  text->active = true;
}

void TextTriggerUIBehaviour::OnTriggerStay(GameObject* other) {
  if (!IsPlayer(other) || !owner) return;
  SpriteText* text = OwnText();
  if (!text) return;
  if (Input::GetKeyDown("GroundPound") != 0 && !text->timed) {
    text->advanceRequested = true;
    if (SFXManager* voices = Voices()) voices->SetParameter("TimeElapsedPlay", kVoiceNow);
  }
  GameObject* box = TextBox();
  // Past this test the dialogue is over. Nothing here records that, so the steps below can run
  // again on later stays; they only assign fixed values.
  if (!box || !DialogueRanOut(*text)) return;
  if (SFXManager* voices = Voices()) {
    voices->SetParameter("StartPlaying", 0.0f);
    voices->SetParameter("PressToSkip", 0.0f);
    voices->SetParameter("TimeElapsedPlay", 0.0f);
  }
  if (CamActionTrigger* action = GetComponentOf<CamActionTrigger>(camTrigger.Get())) {
    action->SetParameter("Stay Delay", 0.0f);  // a waiting camera action ends on its next update
  }
  SetAlpha(box, 0.0f);
  SetAlpha(textButton.Get(), 0.0f);
  // Only in this scene does the end of a dialogue also request the next step of the level.
  if (CurrentSceneFile == "Level0.txt") {
    if (SceneManager* sequence = other->GetComponent<SceneManager>()) {
      sequence->transitionRequest = true;
    } else {
      missing_("sequence", "TextTriggerUIBehaviour: the player in Level0.txt has no SceneManager; the level does not go on");
    }
  }
}

void TextTriggerUIBehaviour::OnTriggerExit(GameObject* other) {
  if (!IsPlayer(other)) return;
  // The lookup bypasses TextBox, so a missing box goes unreported here and the voices are still
  // handled; SetAlpha accepts null.
  GameObject* box = FindByGameObjectName("Textbox");
  if (SFXManager* voices = Voices()) {
    voices->SetParameter("StartPlaying", 0.0f);
    voices->SetParameter("PressToSkip", 0.0f);
    const float first = voices->Param("SFX_Index");
    voices->SetParameter("Current_Index", first);
    // The clip playing now stops through the voice player's source.
    int clip = 0;
    AudioSource* source = voices->owner ? voices->owner->audioSource : nullptr;
    // The order matters: ToIndex fills clip and source is checked for null before Clip(clip) is
    // reached.
    if (!ToIndex(first, clip) || !source || !source->Clip(clip)) {
      missing_("clip", "TextTriggerUIBehaviour: the voice player " + VoicePlayerName(Param("SFXPlayer Index")) +
                           " has no clip " + std::to_string(first) + " to stop");
    } else {
      source->Stop(clip);
    }
  }
  SetAlpha(box, 0.0f);
  SetAlpha(textButton.Get(), 0.0f);
  if (owner && owner->spriteText) owner->spriteText->active = false;
}
