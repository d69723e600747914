// The state set-ups and kind set-ups the prototype registry uses to build
// the enemy kinds: each state set-up makes one (state name, action) entry
// with the values of its state, each kind set-up an AIIntel with the kind's
// health holding copies of its entries' actions. A kind's states are only
// the entries passed to it.
#pragma once

#include <string>
#include <vector>

#include "ai/ai_intel.h"

using Entries = std::vector<AIStateEntry>;

// In all the state set-ups, state is the name the entry is filed under and sound goes into the
// action's clip slot. Other states reach this one only by that exact name.
AIStateEntry SetUpRangerIdle(const std::string& state, const std::string& animation, int sound);
AIStateEntry SetUpRangerMove(const std::string& state, const std::string& animation, int sound);
AIStateEntry SetUpRangerHurt(const std::string& state, int sound);
// start fills the action's elapsed value and restart its restart flag, so the two should be chosen
// together. attackRange is handed to AIRangerHunt as its last value.
AIStateEntry SetUpRangerHunt(const std::string& state, int sound, float start, float duration, bool restart,
                             float attackRange);
AIStateEntry SetUpRangerRetreat(const std::string& state, int sound);
AIStateEntry SetUpRangerPrepare(const std::string& state, int sound, float start, float duration, bool restart);
// Leads to "AI_RETREAT", so a kind that uses it should also have an entry from SetUpRangerRetreat
// under that name.
AIStateEntry SetUpRangerAttack(const std::string& state, int sound, float start, float duration, bool restart);
AIStateEntry SetUpRangerDeath(const std::string& state, const std::string& animation, int sound);
AIStateEntry SetUpMeleeBasicIdle(const std::string& state, int sound);
AIStateEntry SetUpMeleeBasicMove(const std::string& state, int sound);
AIStateEntry SetUpMeleeBasicHurt(const std::string& state, int sound);
AIStateEntry SetUpMeleeBasicHunt(const std::string& state, int sound);
AIStateEntry SetUpMeleeBasicAttack(const std::string& state, int sound);
AIStateEntry SetUpTurretIdle(const std::string& state, int sound);
// nextState must name an entry of the same kind, for example "AI_IDLE" to fall back to the
// turret's idle state.
AIStateEntry SetUpTurretAttack(const std::string& state, int sound, float start, float duration,
                               const std::string& nextState, bool restart);
AIStateEntry SetUpRepeatableSpikeIdle(const std::string& state, int sound);
AIStateEntry SetUpHunterV2Hunt(const std::string& state, int sound);
AIStateEntry SetUpHunterV2Hurt(const std::string& state, const std::string& animation, int sound);
// Has no restart parameter because the flag is fixed to false, unlike in the other hunter states.
AIStateEntry SetUpHunterV2Stun(const std::string& state, int sound, float start, float duration);
AIStateEntry SetUpHunterV2Attack(const std::string& state, int sound, float start, float duration, bool restart);
AIStateEntry SetUpHunterHunt(const std::string& state, int sound);
AIStateEntry SetUpHunterPathfind(const std::string& state, int sound, float start, float duration);
AIStateEntry SetUpAIStaticLaserSpawnerIdle(const std::string& state, int sound);
// Pairs with SetUpBossOneV2Attack; the hunt and prepare variants further down build the same two
// action classes with fixed times.
AIStateEntry SetUpBossOneV2Idle(const std::string& state, int sound, float start, float duration);
AIStateEntry SetUpBossOneV2Attack(const std::string& state, int sound, float start, float duration);
AIStateEntry SetUpBossOneV2Death(const std::string& state, int sound);
AIStateEntry SetUpBooIdle(const std::string& state, int sound);
AIStateEntry SetUpJuggernautIdle(const std::string& state, int sound);
AIStateEntry SetUpGoombaIdle(const std::string& state, int sound);
AIStateEntry SetUpGoombaAttack(const std::string& state, int sound);
AIStateEntry SetUpBossOneV2Hunt(const std::string& state, int sound);
AIStateEntry SetUpBossOneV2Prepare(const std::string& state, int sound);
AIStateEntry SetUpBossOneV3Idle(const std::string& state, int sound);
// Needed beside SetUpBossOneV3Idle, whose action hands over to "AI_DEATH" when the hit points run
// out.
AIStateEntry SetUpBossOneV3Death(const std::string& state, int sound);
AIStateEntry SetUpBossOneHunt(const std::string& state, int sound);
// Follows the hunt, which names "AI_PREPARE" as its next state.
AIStateEntry SetUpBossOnePrepare(const std::string& state, int sound);
AIStateEntry SetUpBossOneReposition(const std::string& state, int sound);
// Expects an "AI_REPOSITION" entry to follow it, while the laser and the bomb drop return directly
// to "AI_HUNT".
AIStateEntry SetUpBossOneAttackSlam(const std::string& state, int sound);
AIStateEntry SetUpBossOneAttackLaser(const std::string& state, int sound);
AIStateEntry SetUpBossOneAttackBombDrop(const std::string& state, int sound);
AIStateEntry SetUpBossOneV4Hurt(const std::string& state, int sound);

// The kind set-ups return a new AIIntel on each call and keep no pointer to it, so the caller has
// to take charge of it. The health is fixed inside each of them except the one for
// "EnemyBossOneV2".
AIIntel* SetUpEnemyRanger(const Entries& entries);
AIIntel* SetUpEnemyMeleeBasic(const Entries& entries);
AIIntel* SetUpEnemyTurret(const Entries& entries);
AIIntel* SetUpEnemyRepeatableSpike(const Entries& entries);
AIIntel* SetUpEnemyHunterV2(const Entries& entries);
AIIntel* SetUpEnemyTeleporterHunter(const Entries& entries);
// health comes first and is passed on unchecked; the stage counts as beaten at 0 or below, so it
// should be at least 1.
AIIntel* SetUpEnemyBossOneV2(int health, const Entries& entries);
AIIntel* SetUpEnemyBoo(const Entries& entries);
AIIntel* SetUpEnemyJuggernaut(const Entries& entries);
AIIntel* SetUpEnemyBossOneV3(const Entries& entries);
AIIntel* SetUpEnemyBossOne(const Entries& entries);
AIIntel* SetUpEnemyBossOneV4(const Entries& entries);
