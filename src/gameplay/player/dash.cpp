/*
 * Both classes look the player up once, at Start, and fetch its components from the handle at each
 * call, so no component pointer is kept. A player created after Start is not found.
 */
#include "gameplay/player/dash.h"

#include "core/factory.h"
#include "gameplay/player/player_controller.h"

void Dash::Start() { player = ObjectHandle(FindWithTag("PLAYER")); }

PlayerController* Dash::Controller() const { return GetComponentOf<PlayerController>(player.Get()); }

void SkillDictionary::Start() { player = ObjectHandle(FindWithTag("PLAYER")); }

PlayerController* SkillDictionary::Controller() const { return GetComponentOf<PlayerController>(player.Get()); }

Dash* SkillDictionary::PlayerDash() const { return GetComponentOf<Dash>(player.Get()); }
