// Which way the player faces: +1 right, -1 left. The camera's look-ahead
// reads it through here, so the camera needs nothing else of the player's
// controller.
#pragma once

class GameObject;

// +1 or -1 for `player`; +1 when nothing says otherwise.
int PlayerFacing(const GameObject& player);
// Turns `player` to `facing` (+1 right, anything else left).
void SetPlayerFacing(GameObject& player, int facing);
