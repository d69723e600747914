#include "ai/enemy_setups.h"

namespace {
AIStateEntry Entry(const std::string& state, const char* kind, int sound) {
  auto action = std::make_shared<AIAction>(kind);
  action->sound = sound;
  return {state, action};
}
AIStateEntry Timed(const std::string& state, const char* kind, int sound, float start, float duration, bool restart) {
  AIStateEntry entry = Entry(state, kind, sound);
  entry.action->startTime = start;
  entry.action->duration = duration;
  entry.action->restart = restart;
  return entry;
}
AIStateEntry Animated(const std::string& state, const char* kind, const std::string& animation, int sound) {
  AIStateEntry entry = Entry(state, kind, sound);
  entry.action->animationName = animation;
  return entry;
}
}  // namespace

AIStateEntry SetUpRangerHurt(const std::string& state, int sound) { return Entry(state, "AIHurtHealthCheck", sound); }
AIStateEntry SetUpRangerRetreat(const std::string& state, int sound) { return Entry(state, "AIRetreat", sound); }
AIStateEntry SetUpMeleeBasicIdle(const std::string& state, int sound) { return Entry(state, "AIIdle", sound); }
AIStateEntry SetUpMeleeBasicMove(const std::string& state, int sound) { return Entry(state, "AIMove", sound); }
AIStateEntry SetUpMeleeBasicHurt(const std::string& state, int sound) { return Entry(state, "AIHurt", sound); }
AIStateEntry SetUpMeleeBasicHunt(const std::string& state, int sound) { return Entry(state, "AIHunt", sound); }
AIStateEntry SetUpMeleeBasicAttack(const std::string& state, int sound) { return Entry(state, "AIAttack", sound); }
AIStateEntry SetUpTurretIdle(const std::string& state, int sound) { return Entry(state, "AITurretIdle", sound); }
AIStateEntry SetUpRepeatableSpikeIdle(const std::string& state, int sound) { return Entry(state, "AIRepeatableSpike", sound); }
AIStateEntry SetUpHunterV2Hunt(const std::string& state, int sound) { return Entry(state, "AIHunterHuntV2", sound); }
AIStateEntry SetUpHunterHunt(const std::string& state, int sound) { return Entry(state, "AIHunterHunt", sound); }
AIStateEntry SetUpAIStaticLaserSpawnerIdle(const std::string& state, int sound) { return Entry(state, "AIStaticLaserSpawner", sound); }
AIStateEntry SetUpBossOneV2Death(const std::string& state, int sound) { return Entry(state, "AIDeath", sound); }
AIStateEntry SetUpBooIdle(const std::string& state, int sound) { return Entry(state, "AIBoo", sound); }
AIStateEntry SetUpJuggernautIdle(const std::string& state, int sound) { return Entry(state, "AIJuggernaut", sound); }
AIStateEntry SetUpGoombaIdle(const std::string& state, int sound) { return Entry(state, "AIGoombaMove", sound); }
AIStateEntry SetUpGoombaAttack(const std::string& state, int sound) { return Entry(state, "AIGoombaLoadAttack", sound); }
AIStateEntry SetUpBossOneV2Hunt(const std::string& state, int sound) { return Entry(state, "AIBossOneV2Follow", sound); }
AIStateEntry SetUpBossOneV2Prepare(const std::string& state, int sound) { return Entry(state, "AIBossOneV2Slam", sound); }
AIStateEntry SetUpBossOneV3Idle(const std::string& state, int sound) { return Entry(state, "AIBossOneV3", sound); }
AIStateEntry SetUpBossOneV3Death(const std::string& state, int sound) { return Entry(state, "AIBossOneV3Death", sound); }
AIStateEntry SetUpBossOneHunt(const std::string& state, int sound) { return Entry(state, "AIBossOneHunt", sound); }
AIStateEntry SetUpBossOnePrepare(const std::string& state, int sound) { return Entry(state, "AIBossOnePrepare", sound); }
AIStateEntry SetUpBossOneReposition(const std::string& state, int sound) { return Entry(state, "AIBossOneReposition", sound); }
AIStateEntry SetUpBossOneAttackSlam(const std::string& state, int sound) { return Entry(state, "AIBossOneSlam", sound); }
AIStateEntry SetUpBossOneAttackLaser(const std::string& state, int sound) { return Entry(state, "AIBossOneLaser", sound); }
AIStateEntry SetUpBossOneAttackBombDrop(const std::string& state, int sound) { return Entry(state, "AIBossOneBombDrop", sound); }
AIStateEntry SetUpBossOneV4Hurt(const std::string& state, int sound) { return Entry(state, "AIBossOneHurt", sound); }
AIStateEntry SetUpRangerIdle(const std::string& state, const std::string& animation, int sound) {
  return Animated(state, "AIIdle", animation, sound);
}
AIStateEntry SetUpRangerMove(const std::string& state, const std::string& animation, int sound) {
  return Animated(state, "AIMove", animation, sound);
}
AIStateEntry SetUpRangerDeath(const std::string& state, const std::string& animation, int sound) {
  return Animated(state, "AIDeath", animation, sound);
}
AIStateEntry SetUpHunterV2Hurt(const std::string& state, const std::string& animation, int sound) {
  return Animated(state, "AIHurt", animation, sound);
}
AIStateEntry SetUpRangerHunt(const std::string& state, int sound, float start, float duration, bool restart,
                             float attackRange) {
  AIStateEntry entry = Timed(state, "AIRangerHunt", sound, start, duration, restart);
  entry.action->attackRange = attackRange;
  return entry;
}
AIStateEntry SetUpRangerPrepare(const std::string& state, int sound, float start, float duration, bool restart) {
  return Timed(state, "AIAction", sound, start, duration, restart);
}
AIStateEntry SetUpRangerAttack(const std::string& state, int sound, float start, float duration, bool restart) {
  return Timed(state, "AIAttack", sound, start, duration, restart);
}
AIStateEntry SetUpTurretAttack(const std::string& state, int sound, float start, float duration,
                               const std::string& nextState, bool restart) {
  AIStateEntry entry = Timed(state, "AIAttack", sound, start, duration, restart);
  entry.action->nextState = nextState;
  return entry;
}
AIStateEntry SetUpHunterV2Stun(const std::string& state, int sound, float start, float duration) {
  return Timed(state, "AIAction", sound, start, duration, false);
}
AIStateEntry SetUpHunterV2Attack(const std::string& state, int sound, float start, float duration, bool restart) {
  return Timed(state, "AIAttack", sound, start, duration, restart);
}
AIStateEntry SetUpHunterPathfind(const std::string& state, int sound, float start, float duration) {
  return Timed(state, "AIPathFollow", sound, start, duration, false);
}
AIStateEntry SetUpBossOneV2Idle(const std::string& state, int sound, float start, float duration) {
  return Timed(state, "AIBossOneV2Follow", sound, start, duration, false);
}
AIStateEntry SetUpBossOneV2Attack(const std::string& state, int sound, float start, float duration) {
  return Timed(state, "AIBossOneV2Slam", sound, start, duration, false);
}

AIIntel* SetUpEnemyRanger(const Entries& entries) { return new AIIntel("Enemy", 10, entries); }
AIIntel* SetUpEnemyMeleeBasic(const Entries& entries) { return new AIIntel("Enemy", 2, entries); }
AIIntel* SetUpEnemyTurret(const Entries& entries) { return new AIIntel("Enemy", 1, entries); }
AIIntel* SetUpEnemyRepeatableSpike(const Entries& entries) { return new AIIntel("Enemy", 2, entries); }
AIIntel* SetUpEnemyHunterV2(const Entries& entries) { return new AIIntel("Enemy", 2, entries); }
AIIntel* SetUpEnemyTeleporterHunter(const Entries& entries) { return new AIIntel("Enemy", 2, entries); }
AIIntel* SetUpEnemyBoo(const Entries& entries) { return new AIIntel("Enemy", 1, entries); }
AIIntel* SetUpEnemyJuggernaut(const Entries& entries) { return new AIIntel("Enemy", 2, entries); }
AIIntel* SetUpEnemyBossOneV3(const Entries& entries) { return new AIIntel("Enemy", 5, entries); }
AIIntel* SetUpEnemyBossOne(const Entries& entries) { return new AIIntel("Enemy", 5, entries); }
AIIntel* SetUpEnemyBossOneV4(const Entries& entries) { return new AIIntel("Enemy", 3, entries); }
AIIntel* SetUpEnemyBossOneV2(int health, const Entries& entries) { return new AIIntel("Enemy", health, entries); }
