// EndBehaviour: the closing screen of the game, on the object whose sprite is
// the screen's second page. After "Monologue Delay" seconds it fades the
// picture tagged "MONOLOGUE" in at "Monologue Alpha Rate" a second, then
// shows the "TEXTBUTTON" hint; "GroundPound" then turns to the second page
// (the owner's sprite), and "Jump" on that page returns to the title
// ("Main_Menu.txt", at the end of the frame). The level's fade screen
// ("Transition") is taken off this screen at the start.
//
// Timers run on unscaled dt; "Monologue Delay" itself is counted down.
// Objects are kept as handles; without a monologue or a hint the screen
// stops where it stands (each reported once).
//
// Calls: the finds, Input, Factory::LoadScene. Called by: the frame.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "gameplay/report_once.h"

class EndBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(EndBehaviour)

 public:
  EndBehaviour();
  void Start() override;
  void Update() override;

  ObjectHandle textButton;  // tagged "TEXTBUTTON"
  ObjectHandle monologue;   // tagged "MONOLOGUE"
  bool buttonShown = false;
  bool secondPage = false;

 private:
  ReportOnce missing_;
};
