// Process-wide state of the engine core.
#pragma once

#include <string>

// Window configuration: config.txt's values, then the client size on every resize.
struct WindowConfigRecord {
  int clientHeight = 720;
  int clientWidth = 1280;
  int maximised = 0;
  int windowX = 0;
  int fullscreen = 0;
  int windowY = 0;
};
extern WindowConfigRecord WindowConfig;

// File name of the current scene, ".txt" included.
extern std::string CurrentSceneFile;

// Editor mode: 0 at start, and nothing in the game sets it.
extern unsigned char EditorModeFlag;
// Every editor window shown (and the path nodes drawn): true at each
// start-up; the back-quote key flips it.
extern bool EditorUiVisible;
// 1 while the editor's play mode runs.
extern unsigned char EditorPlaying;

// The folder that holds "Resources" (and the other data folders). Set by
// start-up: the data root it was given, or the folder found next to the
// program or up to four folders above it.
extern std::string ResourceRoot;
