// MainMenuController: the title scene's menu, on the scene's menu object.
//
// First a splash: two groups of full-view logo sprites ("Menu QarvelLogo",
// then "Menu KorvoLogo") fade out one after the other; "Cancel" skips them
// once "logoCancelTime" seconds have passed. Then the title menu: the
// "Menu Button" sprite sheet shows the cursor through its frame column (1
// start, 2 how to play, 3 credits, 4 quit; 6 and 7 the answers of the quit
// confirmation, 7 chosen on opening it, 6 quits). "Vertical" and "Vertical2"
// add their values to the cursor, "Jump" chooses, "Dash" closes the panels
// tagged "HOWTOPLAY" and "CREDITS". Start requests "Level0.txt" at the end of
// the frame; quit closes the main window.
//
// The owner's AudioSource holds clip 0 the menu music, clip 1 the cursor
// sound, clip 2 the confirm and back sound. Everything shown is hidden and
// shown through the alpha of its sprite colour. Objects of the scene are kept
// as handles, so a missing or swept object is skipped.
//
// Calls: the finds, Factory::LoadScene, Input, AudioSource, CameraState,
// CloseMainWindow. Called by: the main loop.
#pragma once

#include <cstdint>
#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class AudioSource;

class MainMenuController : public MonoBehaviour {
  MW_BEHAVIOUR(MainMenuController)

 public:
  MainMenuController();
  ~MainMenuController() override = default;
  void Start() override;
  void Update() override;

  std::vector<ObjectHandle> firstLogos;   // every active "Menu QarvelLogo"
  std::vector<ObjectHandle> secondLogos;  // every active "Menu KorvoLogo"
  ObjectHandle menuButton;                // the cursor sheet, "Menu Button"
  ObjectHandle howToPlayPanel;            // tagged "HOWTOPLAY"
  ObjectHandle creditsPanel;              // tagged "CREDITS"
  AudioSource* menuAudio = nullptr;       // the owner's
  bool splashActive = true;
  bool secondLogoShown = false;
  bool quitConfirm = false;
  bool howToPlayShown = false;
  bool creditsShown = false;
  int32_t cursor = 1;
  float splashTimer = 0.0f;  // seconds since Start, unscaled

 private:
  void UpdateSplash();
  void UpdateMenu();
  bool PanelShown() const { return howToPlayShown || creditsShown; }
};
