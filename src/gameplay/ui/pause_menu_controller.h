// PauseMenuController: the pause menu, outside every scene.
//
// One controller, PauseMenuInstance, lives for the whole process; the main
// loop opens it (Start) when "Cancel" goes down outside the title scene while
// the game runs, and updates it every frame whatever the time scale. Opening
// stops the game (time scale 0), turns on the frame buffer's cold pause
// effect and spawns the menu's six objects from their prefabs: "PauseMenu",
// "PauseMenuShadow", "PauseMenuButtons" (resume, how to play, quit),
// "PauseMenuQuit" (the confirmation), "PauseMenuSelection" (the marker) and
// "HowToPlay". "Vertical"/"Vertical2" move the marker, "Jump" chooses, "Dash"
// leaves the how-to-play page, "Cancel" closes. Closing removes the six
// objects, turns the effect off and sets the time scale to 1, which ends a
// running time slow (its controller is told, or its next step would slow the
// game again); the quit answer removes them and closes the main window. A
// scene switch that sweeps the objects away closes the menu.
//
// An opening whose prefabs cannot be made is undone: what was made goes, the
// time scale and the post effect are what they were, the game runs on, and
// the failure is reported once.
//
// The marker sits at screen-space heights: the choices one step of 0.23
// apart, the confirmation's answers at 0.07 (back) and -0.21 (quit).
//
// Calls: Factory::Instantiate, Input, GameTime, the frame buffer, the
// "GameController"'s SkillController, CloseMainWindow. Called by: the main
// loop (app's pause-menu seams).
#pragma once

#include <array>
#include <cstdint>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class PauseMenuController : public MonoBehaviour {
  MW_BEHAVIOUR(PauseMenuController)

 public:
  PauseMenuController() : MonoBehaviour("PauseMenuController") {}
  ~PauseMenuController() override = default;
  void Start() override;   // opens the menu
  void Update() override;  // every frame; nothing while closed
  // Destroys the six menu objects at once, so a scene saved next holds none
  // of them (the quit answer and the window's close path).
  void RemoveObjects();

  ObjectHandle pauseMenu;
  ObjectHandle pauseShadow;
  ObjectHandle pauseButtons;
  ObjectHandle pauseQuit;
  ObjectHandle pauseSelection;
  ObjectHandle howToPlayPage;
  bool pauseActive = false;
  bool quitConfirm = false;
  bool howToPlayShown = false;
  bool inputArmed = false;  // clear on the frame of opening
  int32_t cursor = 1;       // 1 resume, 2 how to play, 3 quit; 5 back, 6 quit
  float effectIntensity = 400.0f;
  Vec2 savedSelection;      // the marker's place while the confirmation shows

  static constexpr float kListStep = 0.23f;
  static constexpr float kConfirmStep = 0.28f;
  static constexpr float kListWrap = 0.69f;
  static constexpr float kBackAnswerY = 0.07f;
  static constexpr float kQuitAnswerY = -0.21f;

 private:
  void Close();
  // The six objects of an opening, in the order they are made.
  std::array<ObjectHandle*, 6> MenuObjects();
  // Removes what a failed opening made and puts the game back as it was.
  void UndoOpening(float timeScale, int effect, float size, float intensity);
  // The selection marker's position, or null when the marker is gone.
  Vec2* SelectionPosition() const;

  bool reportedOpenFailure_ = false;
};

// The one pause menu of the process.
extern PauseMenuController PauseMenuInstance;
