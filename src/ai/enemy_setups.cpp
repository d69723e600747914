/*
 * Turns fixed values into enemy states and enemies. A state set-up passes its values through Make,
 * which builds the action and pairs it with the state's name; a kind set-up then puts a list of
 * such entries and a health into a new AIIntel. The states are linked only by strings: an action's
 * next state has to match the name under which another entry of the same kind was made. The values
 * are positional, so their order must follow the constructor of the action class.
 */
#include "ai/enemy_setups.h"

#include <memory>
#include <utility>

#include "ai/attack_methods.h"
#include "ai/basic_actions.h"
#include "ai/boss_one_actions.h"
#include "ai/boss_stage_actions.h"
#include "ai/hazard_actions.h"
#include "ai/hunter_actions.h"
#include "ai/mover_actions.h"

// Each set-up makes one state's action with its values: animation, clip,
// elapsed (0), duration, next state, restart flag and hit response, then the
// class's own values. Every state restarts on its first update except the
// deaths and the hunter's stun.
namespace {

// The caller picks the action class, and the remaining arguments go unchanged to its constructor,
// so a wrong count or type shows up as a compile error in this template.
template <typename Action, typename... Args>
AIStateEntry Make(const std::string& state, Args&&... args) {
  // Each call makes a new action. Copies of the entry share it through the pointer, so separate
  // enemies need separate copies of the action.
  return {state, std::make_shared<Action>(std::forward<Args>(args)...)};
}

}  // namespace

// --- the ranger --------------------------------------------------------------------------

AIStateEntry SetUpRangerIdle(const std::string& state, const std::string& animation, int sound) {
  // Idle and move name each other as next state, which gives a patrol loop when both are in the
  // kind's entries.
  return Make<AIIdle>(state, animation, sound, 0.0f, 1.0f, "AI_MOVE", true, "DefaultResponse");
}
AIStateEntry SetUpRangerMove(const std::string& state, const std::string& animation, int sound) {
  return Make<AIMove>(state, animation, sound, 0.0f, 0.0f, "AI_IDLE", true, "DefaultResponse", 0.75f, 30);
}
AIStateEntry SetUpRangerHurt(const std::string& state, int sound) {
  // Uses the ranger's idle animation and leads into the hunt, so a kind with this state needs an
  // "AI_HUNT" entry as well.
  return Make<AIHurtHealthCheck>(state, "AIRangerIdle", sound, 0.0f, 1.0f, "AI_HUNT", true, "WhileHurt", 1);
}
AIStateEntry SetUpRangerHunt(const std::string& state, int sound, float start, float duration, bool restart,
                             float attackRange) {
  // Names "AI_HUNT" as its own next state. The caller's attackRange comes last, after the fixed 5;
  // both are floats, so swapping them would still compile.
  return Make<AIRangerHunt>(state, "AIRangerHunt", sound, start, duration, "AI_HUNT", restart, "DefaultResponse", 5.0f,
                            attackRange);
}
AIStateEntry SetUpRangerRetreat(const std::string& state, int sound) {
  return Make<AIRetreat>(state, "AIRangerRetreat", sound, 0.0f, 1.0f, "AI_HUNT", true, "DefaultResponse", 15.0f, 8.0f);
}
AIStateEntry SetUpRangerPrepare(const std::string& state, int sound, float start, float duration, bool restart) {
  // Uses the base AIAction, with no values beyond the common ones, as the step before "AI_ATTACK".
  return Make<AIAction>(state, "AIRangerIdle", sound, start, duration, "AI_ATTACK", restart, "DefaultResponse");
}
AIStateEntry SetUpRangerAttack(const std::string& state, int sound, float start, float duration, bool restart) {
  // The attack method and the hit box are passed by name, so a misspelt string still compiles.
  // Prepare, attack, retreat and hunt follow each other in that order through their next states.
  return Make<AIAttack>(state, "AIRangerIdle", sound, start, duration, "AI_RETREAT", restart, "WhileAttack",
                        "BasicRangeAttack", "AiRangeTerrainHitBox");
}
AIStateEntry SetUpRangerDeath(const std::string& state, const std::string& animation, int sound) {
  // Names "AI_DEATH" as its own next state, so the entry should be made under that name.
  return Make<AIDeath>(state, animation, sound, 0.0f, 1.0f, "AI_DEATH", false, "Invulnerable");
}

// --- the melee walker --------------------------------------------------------------------

AIStateEntry SetUpMeleeBasicIdle(const std::string& state, int sound) {
  // The melee walker has the same idle and move loop as the ranger, but with fixed animations.
  return Make<AIIdle>(state, "AIMeleeIdle", sound, 0.0f, 1.0f, "AI_MOVE", true, "DefaultResponse");
}
AIStateEntry SetUpMeleeBasicMove(const std::string& state, int sound) {
  return Make<AIMove>(state, "AIMeleeIdle", sound, 0.0f, 0.0f, "AI_IDLE", true, "DefaultResponse", 0.75f, 30);
}
AIStateEntry SetUpMeleeBasicHurt(const std::string& state, int sound) {
  // Uses AIHurt where the ranger uses AIHurtHealthCheck, which takes one more value.
  return Make<AIHurt>(state, "AIMeleeHurt", sound, 0.0f, 1.0f, "AI_HUNT", true, "WhileHurt");
}
AIStateEntry SetUpMeleeBasicHunt(const std::string& state, int sound) {
  return Make<AIHunt>(state, "AIMeleeHunt", sound, 0.0f, 6.0f, "AI_HUNT", true, "DefaultResponse", 5.0f, 2.0f);
}
AIStateEntry SetUpMeleeBasicAttack(const std::string& state, int sound) {
  // Goes straight back to the hunt, without the ranger's retreat in between.
  return Make<AIAttack>(state, "AIMeleeAttack", sound, 0.0f, 0.0f, "AI_HUNT", true, "WhileAttack", "BasicMeleeAttack",
                        "AiBasicMeleeHitBox");
}

// --- turrets, spikes, lasers -------------------------------------------------------------

AIStateEntry SetUpTurretIdle(const std::string& state, int sound) {
  return Make<AITurretIdle>(state, "AITurretIdle", sound, 0.0f, 1.0f, "AI_IDLE", true, "WhileStaticIdle");
}
AIStateEntry SetUpTurretAttack(const std::string& state, int sound, float start, float duration,
                               const std::string& nextState, bool restart) {
  // The caller chooses the next state, so one set-up can serve both a turret that returns to idle
  // and one that chains attacks.
  return Make<AIAttack>(state, "AITurretIdle", sound, start, duration, nextState, restart, "WhileAttack",
                        "BasicRangeAttack", "AITurretProjectileHitBox");
}
AIStateEntry SetUpRepeatableSpikeIdle(const std::string& state, int sound) {
  // Shares the "AITurretIdle" animation name with the turret and the laser spawner, so a rename
  // has to cover all of them.
  return Make<AIRepeatableSpike>(state, "AITurretIdle", sound, 0.0f, 1.0f, "AI_IDLE", true, "Invulnerable");
}
AIStateEntry SetUpAIStaticLaserSpawnerIdle(const std::string& state, int sound) {
  return Make<AIStaticLaserSpawner>(state, "AITurretIdle", sound, 0.0f, 1.0f, "AI_IDLE", true, "Invulnerable");
}

// --- the hunters -------------------------------------------------------------------------

AIStateEntry SetUpHunterV2Hunt(const std::string& state, int sound) {
  // Unlike the hurt, stun and attack states, which lead to "AI_HUNT", this one names "AI_IDLE".
  // Its four trailing values are all floats, so a changed order would go unnoticed by the
  // compiler.
  return Make<AIHunterHuntV2>(state, "AIHunterMove", sound, 0.0f, 1.0f, "AI_IDLE", true, "DefaultResponse", 4.0f, 8.0f,
                              4.0f, 5.0f);
}
AIStateEntry SetUpHunterV2Hurt(const std::string& state, const std::string& animation, int sound) {
  return Make<AIHurt>(state, animation, sound, 0.0f, 1.0f, "AI_HUNT", true, "WhileHurt");
}
AIStateEntry SetUpHunterV2Stun(const std::string& state, int sound, float start, float duration) {
  // The restart flag is false here, so the action begins with the start value it was given.
  return Make<AIAction>(state, "AIHunterIdle", sound, start, duration, "AI_HUNT", false, "DefaultResponse");
}
AIStateEntry SetUpHunterV2Attack(const std::string& state, int sound, float start, float duration, bool restart) {
  // Uses the same attack method and hit box as the turret, so a change to either name's meaning
  // reaches both enemies.
  return Make<AIAttack>(state, "AIHunterAttack", sound, start, duration, "AI_HUNT", restart, "WhileAttack",
                        "BasicRangeAttack", "AITurretProjectileHitBox");
}
AIStateEntry SetUpHunterHunt(const std::string& state, int sound) {
  return Make<AIHunterHunt>(state, "AIHunterMove", sound, 0.0f, 6.0f, "AI_HUNT", true, "DefaultResponse");
}
AIStateEntry SetUpHunterPathfind(const std::string& state, int sound, float start, float duration) {
  return Make<AIPathFollow>(state, "AIHunterMove", sound, start, duration, "AI_IDLE", true, "DefaultResponse", 1.0f);
}

// --- the special movers and the boss stages ----------------------------------------------

AIStateEntry SetUpBossOneV2Idle(const std::string& state, int sound, float start, float duration) {
  // "AI_ATTACK" holds only until the boss first reaches the player's column; AIBossOneV2Follow
  // then sets "AI_IDLE" itself. Its Update reads neither start nor duration.
  return Make<AIBossOneV2Follow>(state, "AINewBoss", sound, start, duration, "AI_ATTACK", true, "Invulnerable");
}
AIStateEntry SetUpBossOneV2Attack(const std::string& state, int sound, float start, float duration) {
  // AIBossOneV2Slam times itself by the slam animation and the tile frames, not by start or
  // duration.
  return Make<AIBossOneV2Slam>(state, "AINewBoss", sound, start, duration, "AI_IDLE", true, "DefaultResponse");
}
AIStateEntry SetUpBossOneV2Death(const std::string& state, int sound) {
  return Make<AIDeath>(state, "AINewBoss", sound, 0.0f, 1.0f, "AI_DEATH", false, "Invulnerable");
}
AIStateEntry SetUpBossOneV2Hunt(const std::string& state, int sound) {
  // The same action class as the idle state, with a fixed start and duration. Each entry has its
  // own introTarget.
  return Make<AIBossOneV2Follow>(state, "AINewBoss", sound, 0.0f, 1.0f, "AI_ATTACK", true, "Invulnerable");
}
AIStateEntry SetUpBossOneV2Prepare(const std::string& state, int sound) {
  return Make<AIBossOneV2Slam>(state, "AINewBoss", sound, 0.0f, 1.0f, "AI_IDLE", true, "DefaultResponse");
}
AIStateEntry SetUpBooIdle(const std::string& state, int sound) {
  // Names itself as next state when made as "AI_IDLE", so the kind can live on this one entry.
  return Make<AIBoo>(state, "AIRangerMove", sound, 0.0f, 0.0f, "AI_IDLE", true, "DefaultResponse");
}
AIStateEntry SetUpJuggernautIdle(const std::string& state, int sound) {
  return Make<AIJuggernaut>(state, "AIMeleeIdle", sound, 0.0f, 0.0f, "AI_IDLE", true, "Invulnerable");
}
AIStateEntry SetUpGoombaIdle(const std::string& state, int sound) {
  return Make<AIGoombaMove>(state, "AIRangerMove", sound, 0.0f, 0.0f, "AI_IDLE", true, "DefaultResponse");
}
AIStateEntry SetUpGoombaAttack(const std::string& state, int sound) {
  return Make<AIGoombaLoadAttack>(state, "AIRangerMove", sound, 0.0f, 0.0f, "AI_IDLE", true, "DefaultResponse");
}
AIStateEntry SetUpBossOneV3Idle(const std::string& state, int sound) {
  // The next state given here is replaced: AIBossOneV3 sets "AI_DEATH" once the hit points reach
  // 0, and until then its Update does not finish.
  return Make<AIBossOneV3>(state, "AINewBoss", sound, 0.0f, 0.0f, "AI_IDLE", true, "Invulnerable");
}
AIStateEntry SetUpBossOneV3Death(const std::string& state, int sound) {
  // Has to be made as "AI_DEATH", the name AIBossOneV3 hands over to. Its Update never finishes,
  // so the duration and next state play no part in it.
  return Make<AIBossOneV3Death>(state, "AINewBoss", sound, 0.0f, 1.0f, "AI_DEATH", false, "Invulnerable");
}
AIStateEntry SetUpBossOneHunt(const std::string& state, int sound) {
  // Starts the boss's round: the hunt leads to "AI_PREPARE", while reposition, laser and bomb drop
  // lead back to "AI_HUNT".
  return Make<AIBossOneHunt>(state, "AINewBoss", sound, 0.0f, 3.5f, "AI_PREPARE", true, "Invulnerable");
}
AIStateEntry SetUpBossOnePrepare(const std::string& state, int sound) {
  return Make<AIBossOnePrepare>(state, "AINewBoss", sound, 0.0f, 2.0f, "", true, "Invulnerable");
}
AIStateEntry SetUpBossOneReposition(const std::string& state, int sound) {
  return Make<AIBossOneReposition>(state, "AINewBoss", sound, 0.0f, 20.0f, "AI_HUNT", true, "WhileAttack");
}
AIStateEntry SetUpBossOneAttackSlam(const std::string& state, int sound) {
  // The slam is followed by the reposition, and these two pass "WhileAttack" where the boss's
  // other states here pass "Invulnerable".
  return Make<AIBossOneSlam>(state, "AINewBoss", sound, 0.0f, 2.0f, "AI_REPOSITION", true, "WhileAttack");
}
AIStateEntry SetUpBossOneAttackLaser(const std::string& state, int sound) {
  return Make<AIBossOneLaser>(state, "AINewBoss", sound, 0.0f, 1.0f, "AI_HUNT", true, "Invulnerable", "BasicRangeAttack",
                              "AiBossOneLaserHitBox", 4);
}
AIStateEntry SetUpBossOneAttackBombDrop(const std::string& state, int sound) {
  return Make<AIBossOneBombDrop>(state, "AINewBoss", sound, 0.0f, 3.0f, "AI_HUNT", true, "Invulnerable",
                                 "BasicRangeAttack", "AiBossOneBombDropHitBox");
}
AIStateEntry SetUpBossOneV4Hurt(const std::string& state, int sound) {
  return Make<AIBossOneHurt>(state, "AINewBoss", sound, 0.0f, 2.0f, "", true, "Invulnerable");
}

// --- the kinds ---------------------------------------------------------------------------

AIIntel* SetUpEnemyRanger(const Entries& entries) { return new AIIntel(10, entries); }
AIIntel* SetUpEnemyMeleeBasic(const Entries& entries) { return new AIIntel(2, entries); }
AIIntel* SetUpEnemyTurret(const Entries& entries) { return new AIIntel(1, entries); }
AIIntel* SetUpEnemyRepeatableSpike(const Entries& entries) { return new AIIntel(2, entries); }
AIIntel* SetUpEnemyHunterV2(const Entries& entries) { return new AIIntel(2, entries); }
AIIntel* SetUpEnemyTeleporterHunter(const Entries& entries) { return new AIIntel(2, entries); }
AIIntel* SetUpEnemyBoo(const Entries& entries) { return new AIIntel(1, entries); }
AIIntel* SetUpEnemyJuggernaut(const Entries& entries) { return new AIIntel(2, entries); }
// AIBossOneV3::Start sets the hit points again from the "Health" parameter, so changing the 5 here
// alone does not change the fight.
AIIntel* SetUpEnemyBossOneV3(const Entries& entries) { return new AIIntel(5, entries); }
AIIntel* SetUpEnemyBossOne(const Entries& entries) { return new AIIntel(5, entries); }
AIIntel* SetUpEnemyBossOneV4(const Entries& entries) { return new AIIntel(3, entries); }
// The one kind whose health comes from the caller, so variants of the stage can differ in it.
AIIntel* SetUpEnemyBossOneV2(int health, const Entries& entries) { return new AIIntel(health, entries); }
