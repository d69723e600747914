// Small steps the hunters, the special movers and the boss stages share:
// the two clocks, parameter defaults, clips an action starts once, the hits
// and kills they deal to the player, pushes, spawns at a point and the
// objects they hold by handle.
//
// Calls: the Factory, the player's controller and health, DdaCounters,
// AudioSource, the debug lines. Called by: the action classes of src/ai.
#pragma once

#include <string>
#include <vector>

#include "core/handle.h"
#include "core/vec2.h"

class AIAction;
class AIIntel;
class GameObject;
class SpriteRenderer;

namespace ai_support {

// Seconds of this frame: scaled by the time scale, or as the clock ran.
float ScaledDt();
float PlainDt();

// Sets `restart` and reports the finish.
bool Finish(AIAction& action);

// Adds the float parameter with its default where the enemy lacks it.
void RegisterDefault(AIIntel& intel, const char* name, float value);

// Plays clip n of the enemy's AudioSource unless the action's last own clip
// already is n.
void StartClipOnce(AIAction& action, AIIntel& intel, int clip);
// Plays clip n of the enemy's AudioSource (a missing source or clip is
// reported once and nothing plays).
void PlayClip(AIIntel& intel, int clip);

// The player's position, or the enemy's own when there is no player.
Vec2 PlayerPosition(AIIntel& intel);
// A hit the player takes on its next update; counted as enemy damage
// unless the player is invulnerable. Nothing for an object that is no player.
void ContactHit(GameObject* player);
// Marks the player dead through its health. False when it has no controller.
bool KillPlayer(GameObject* player);

// Adds `push` / mass x the frame's dt to the enemy's velocity (a body read
// without a mass counts as mass 1); reported once without a body.
void Kick(AIIntel& intel, const Vec2& push);
// Turns the enemy (facingSign, lookDirection.x and the x scale together)
// unless facingSign already has the sign of `side`.
void TurnToSign(AIIntel& intel, float side);

// The enemy's sprite, or null (reported once).
SpriteRenderer* Sprite(AIIntel& intel);
// The sprite's green and blue channels (the enemy's red tint and its fading).
void SetGreenBlue(AIIntel& intel, float value);

// A new object of the prefab at `at`, or null when there is no such prefab
// (reported once by the enemy, naming it).
GameObject* SpawnAt(AIIntel& intel, const std::string& prefab, const Vec2& at);
void MoveObject(GameObject* object, const Vec2& at);
// Ends the object if it still lives (the store sweeps it at the frame's end).
void EndObject(const ObjectHandle& handle);

void DebugLine(const Vec2& from, const Vec2& to);

}  // namespace ai_support
