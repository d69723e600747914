/*
 * Storage for the process-wide settings, with their values at process start.
 */
#include "core/globals.h"

WindowConfigRecord WindowConfig;
std::string CurrentSceneFile;
unsigned char EditorModeFlag = 0;
bool EditorUiVisible = true;
unsigned char EditorPlaying = 0;
std::string ResourceRoot;
