// The routes of the title and the end screen.
#include "autopilot.h"
#include "core/game_object.h"
#include "gameplay/ui/end_behaviour.h"

using playthrough::Route;
using playthrough::View;

// The splash: "Cancel" skips each logo once three seconds have passed; then
// Jump starts the game on the first choice.
MW_ROUTE("Main_Menu.txt", [](Route& r) {
  r.Wait(190).Press("Cancel").Wait(10).Press("Cancel").Wait(20).Jump().Wait(600);
});

// The end screen: once the picture is whole and the hint shows, GroundPound
// turns to the second page and Jump goes back to the title.
MW_ROUTE("LevelWin.txt", [](Route& r) {
  r.Until([](const View& v) {
     const auto* end = GetComponentOf<EndBehaviour>(v.Find("EndScreen"));
     return end && end->buttonShown;
   })
      .Wait(10)
      .Press("GroundPound")
      .Wait(20)
      .Jump()
      .Wait(600);
});
