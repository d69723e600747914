#include "gameplay/player_facing.h"

#include "core/game_object.h"
#include "render/sprite_renderer.h"

// The player's sprite is mirrored exactly while it faces left.
int PlayerFacing(const GameObject& player) {
  return player.spriteRenderer && player.spriteRenderer->flipX ? -1 : 1;
}

void SetPlayerFacing(GameObject& player, int facing) {
  if (player.spriteRenderer) player.spriteRenderer->flipX = facing != 1;
}
