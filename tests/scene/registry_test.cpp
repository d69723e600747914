/*
 * Checks the behaviour prototypes that StoreTest's SetUp registers in a new Factory before each
 * test: the names they are filed under, the values they carry and the independence of their
 * clones. Tests fetch a prototype with at(), which throws and so fails the test when the name is
 * missing, then dynamic_cast it to reach the fields of its class. A registered name and
 * ClassName() are separate things and may differ, so both are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai_intel.h"
#include "ai/basic_actions.h"
#include "gameplay/hit_boxes.h"
#include "scene_support.h"

using namespace scene_test;

namespace {

class RegistryTest : public StoreTest {};

TEST_F(RegistryTest, HoldsEveryNameAsSpelledInByteOrder) {
  const std::vector<std::string> names = F().GetBehaviourNames();
  // 116 registrations of 113 names.
  EXPECT_EQ(names.size(), 113u);
  // std::string compares bytes, so capitals sort before small letters: AStarNode precedes
  // AiBasicMeleeHitBox because 'S' is less than 'i', where an order blind to case would swap them.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  const auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("AStarNode"), at("AiBasicMeleeHitBox"));
  EXPECT_LT(at("AIBossOneBall"), at("AITurretProjectileHitBox"));
  for (const char* present : {"VFXTIMER", "OneWayPlatform", "CameraBehavour", "ChunkBehavour", "HUDchargeBar",
                              "TovrikPlatformPathFollow", "TovrikLaserDanger", "EnemyBehaviour2", "Miniboss2Switch", "BGMPlayer",
                              "SFXManager", "SurroundSound"}) {
    EXPECT_TRUE(F().behaviourPrototypes.count(present)) << present;
  }
  // Lookup is exact: VFXTIMER is a key and VFXTimer is not, and a class name such as
  // OneWayPlatformBehaviour does not serve as a key either.
  for (const char* absent : {"VFXTimer", "OneWayPlatformBehaviour", "CameraBehaviour", "AIIntel"}) {
    EXPECT_FALSE(F().behaviourPrototypes.count(absent)) << absent;
  }
  EXPECT_STREQ(F().behaviourPrototypes.at("TovrikPlatformPathFollow")->ClassName(), "PlatformPathFollow");
  EXPECT_STREQ(F().behaviourPrototypes.at("OneWayPlatform")->ClassName(), "OneWayPlatformBehaviour");
}

TEST_F(RegistryTest, FirstRegistrationOfARepeatedNameCounts) {
  auto* boss = dynamic_cast<AIIntel*>(F().behaviourPrototypes.at("EnemyBossOneV2"));
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->hitPoints, 3);
  std::vector<std::string> states;
  for (const auto& entry : boss->states) states.push_back(entry.first);
  // Comparing whole vectors also rules out any further state, such as one merged in from a later
  // registration.
  EXPECT_EQ(states, (std::vector<std::string>{"AI_ATTACK", "AI_DEATH", "AI_IDLE"}));
  EXPECT_STREQ(boss->states.at("AI_ATTACK")->ClassName(), "AIBossOneV2Slam");
}

TEST_F(RegistryTest, EnemyKindsAndHitBoxesCarryTheirSetUpValues) {
  struct EnemyCase {
    const char* name;
    int health;
    size_t states;
  } enemies[] = {{"EnemyRanger", 10, 8},     {"EnemyMeleeBasic", 2, 6},      {"EnemyTurret", 1, 3},
                 {"EnemyRepeatableSpike", 2, 1}, {"EnemyHunterV2", 2, 7},    {"EnemyHunter", 2, 7},
                 {"EnemyTeleporterHunter", 2, 5}, {"EnemyAIStaticLaserSpawner", 2, 1}, {"EnemyBoo", 1, 2},
                 {"EnemyJuggernaut", 2, 2},  {"EnemyGoomba", 1, 3},          {"EnemyBossOneV3", 5, 2},
                 {"EnemyBossOne", 5, 7},     {"EnemyBossOneV4", 3, 5}};
  for (const EnemyCase& c : enemies) {
    auto* enemy = dynamic_cast<AIIntel*>(F().behaviourPrototypes.at(c.name));
    ASSERT_NE(enemy, nullptr) << c.name;
    EXPECT_EQ(enemy->hitPoints, c.health) << c.name;
    EXPECT_EQ(enemy->states.size(), c.states) << c.name;
    EXPECT_EQ(enemy->name, "Enemy");
  }
  // The loop above has already stopped the test if EnemyRanger is no AIIntel, so the inner pointer
  // is not null here. The reference cast throws std::bad_cast on a mismatch.
  const auto& hunt = dynamic_cast<const AIHunt&>(
      *dynamic_cast<AIIntel*>(F().behaviourPrototypes.at("EnemyRanger"))->states.at("AI_HUNT"));
  EXPECT_STREQ(hunt.ClassName(), "AIRangerHunt");
  EXPECT_FLOAT_EQ(hunt.duration, 3.0f);
  EXPECT_FLOAT_EQ(hunt.attackRange, 10.0f);
  EXPECT_TRUE(hunt.restart);

  auto* laser = dynamic_cast<MovingAttackBox*>(F().behaviourPrototypes.at("AiRangeTerrainHitBox"));
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(laser->animationName, "HitBoxProjectileFire6");
  EXPECT_FLOAT_EQ(laser->knockback, 200.0f);
  EXPECT_FLOAT_EQ(laser->speed, 250.0f);
  EXPECT_STREQ(F().behaviourPrototypes.at("AiStaticLaserSpawnerHitBox")->ClassName(), "StaticLaserRetractable");
  EXPECT_STREQ(F().behaviourPrototypes.at("PlayerHitBox")->ClassName(), "AttackBox");
}

TEST_F(RegistryTest, ClonesAreIndependentOfThePrototype) {
  const AIIntel& proto = *dynamic_cast<AIIntel*>(F().behaviourPrototypes.at("EnemyRanger"));
  std::unique_ptr<AIIntel> a(proto.Clone());
  std::unique_ptr<AIIntel> b(proto.Clone());
  a->TakeDamage(4);
  // The states are held by pointer, so Clone() has to copy what they point to; with a shared
  // AI_IDLE the 99 would show in the prototype, which must stay at 4.
  a->states.at("AI_IDLE")->soundIndex = 99;
  a->SetParameter("x", 1.0f);
  EXPECT_EQ(b->hitPoints, 10);
  EXPECT_EQ(proto.hitPoints, 10);
  EXPECT_EQ(proto.states.at("AI_IDLE")->soundIndex, 4);
  EXPECT_FALSE(proto.floatParameters.count("x"));
  EXPECT_FALSE(b->floatParameters.count("x"));
}

}  // namespace
