// Closing the main window from gameplay: the menus' quit answers end the
// program through the window's normal close path (the backup scene is written
// and the loop ends with exit code 0). Gameplay cannot see the application,
// so the application installs the closer at start-up.
//
// Calls: the installed closer. Called by: the main menu and the pause menu.
#pragma once

using MainWindowCloser = void (*)();

// Installs the function that takes the close path (null: closing does nothing).
void SetMainWindowCloser(MainWindowCloser closer);
// Destroys the main window: asks the installed closer to end the program.
void CloseMainWindow();
