// Small helpers the level objects (platforms, hazards, switches, effects)
// share: the player's state as they read it, sprite images by file name,
// and reports made once per behaviour.
//
// Calls: the Factory (finds, prefabs, the texture table), the player's
// behaviours. Called by: the behaviours under gameplay/level.
#pragma once

#include <string>

class GameObject;
class PlayerController;
class PlayerHealth;
class SpriteRenderer;

// Appends the message to the console log and standard output the first time
// only; `reported` remembers that it was said.
void ReportOnce(bool& reported, const std::string& message);

// The player's health, reached through its controller (it lives on the HUD
// object); null when the object is not a player or the HUD is gone.
PlayerHealth* HealthOfPlayer(const GameObject* player);
// True when the object tagged "PLAYER" is found and its health says dead.
bool ActivePlayerIsDead();

// Gives the renderer the image `file` of Sprites and its texture id. A file
// the texture table does not hold is reported once (through `reported`) and
// leaves the renderer as it was; false then.
bool SetSpriteImage(SpriteRenderer& sprite, const std::string& file, bool& reported);

// An instance of the prefab, or null when there is no prefab of that name
// (reported once through `reported`, naming `who` and the prefab).
GameObject* InstantiateOrReport(const std::string& prefab, const std::string& who, bool& reported);
