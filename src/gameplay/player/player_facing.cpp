#include "gameplay/player/player_facing.h"

#include "core/game_object.h"
#include "gameplay/player/player_controller.h"

// The facing is the player controller's; an object without one faces right.
int PlayerFacing(const GameObject& player) {
  const PlayerController* controller = player.GetComponent<PlayerController>();
  return controller ? controller->facing : 1;
}

void SetPlayerFacing(GameObject& player, int facing) {
  if (PlayerController* controller = player.GetComponent<PlayerController>()) controller->facing = facing;
}
