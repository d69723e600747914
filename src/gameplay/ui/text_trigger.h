// TextTriggerUIBehaviour: a trigger volume that shows a dialogue while the
// player stands in it. Its object carries a trigger collider and a SpriteText
// whose "text" names the dialogue file.
//
// Entry shows the shared text box ("Textbox", screen-space, at (0, -0.43),
// alpha 0.3, tinted green for a timed dialogue and blue for an untimed one),
// shows the "TEXTBUTTON" hint for an untimed dialogue, restarts the dialogue
// and starts the voice player's SFXManager ("SFXPlayer", or "SFXPlayer<n>"
// for "SFXPlayer Index" n above 0). Inside, "GroundPound" turns the page of an
// untimed dialogue and plays its next voice clip. Once the dialogue has run
// out the box and hint hide, the camera action "CamTrigger" ends its hold
// ("Stay Delay" 0), and in "Level0.txt" the player's SceneManager is asked to
// go on to the next level. Exit hides everything and rewinds the voices to
// "SFX_Index".
//
// Objects are kept as handles; a missing text box, SpriteText, voice source
// or clip is reported once and its step skipped.
//
// Calls: the finds, Input, SpriteText (LoadDialogue), SFXManager's
// parameters, AudioSource::Stop, CamActionTrigger's "Stay Delay",
// SceneManager. Called by: the physics step's trigger callbacks.
#pragma once

#include <string>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "gameplay/report_once.h"

class SpriteText;
class SFXManager;

class TextTriggerUIBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(TextTriggerUIBehaviour)

 public:
  TextTriggerUIBehaviour();
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerStay(GameObject* other) override;
  void OnTriggerExit(GameObject* other) override;

  // "SFXPlayer", followed by the integer part of `index` when it is above 0.
  static std::string VoicePlayerName(float index);
  // The dialogue file has been read to its end and the page on display is
  // empty (a file that never opened has not run out).
  static bool DialogueRanOut(const SpriteText& text);

  static constexpr float kBoxX = 0.0f, kBoxY = -0.43f;  // screen space
  static constexpr float kBoxAlpha = 0.3f;
  static constexpr float kButtonAlpha = 0.8f;

  ObjectHandle voicePlayer;  // by gameObjectName, set in Start
  ObjectHandle camTrigger;   // "CamTrigger", looked up at every entry
  ObjectHandle textButton;   // tagged "TEXTBUTTON", set in Start

 private:
  SpriteText* OwnText();
  GameObject* TextBox();
  // The voice player's SFXManager while "PlaySound" is on, else null.
  SFXManager* Voices();
  ReportOnce missing_;
};
