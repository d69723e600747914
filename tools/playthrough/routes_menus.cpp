// The routes of the title and the end screen.
#include "autopilot.h"

using playthrough::Route;

// The splash: "Cancel" skips each logo once three seconds have passed; then
// Jump starts the game on the first choice.
MW_ROUTE("Main_Menu.txt", [](Route& r) {
  r.Wait(190).Press("Cancel").Wait(10).Press("Cancel").Wait(20).Jump().Wait(600);
});
