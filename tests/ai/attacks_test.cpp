// The attack methods and the attack state: where boxes go and how they
// turn, the laser's reach to terrain, zero directions, the fixed aim, and an
// attack with nobody to aim at.
#include "ai/attack_methods.h"
#include "ai_support.h"
#include "gameplay/hit_boxes.h"

namespace ai_test {
namespace {

TEST(AttackAngles, FourDirectionsTurnTheBoxByMinusTheirAngle) {
  const struct {
    Vec2 direction;
    float angle;
  } cases[] = {{{1, 0}, 0.0f}, {{0, 1}, -90.0f}, {{-1, 0}, -180.0f}, {{0, -1}, -270.0f}};
  for (const auto& c : cases) EXPECT_NEAR(AttackAngle(c.direction), c.angle, 1e-4f) << c.direction.x << c.direction.y;
}

TEST_F(EnemyGame, MethodsPlaceTurnAndAimTheirBoxes) {
  const auto& methods = AttackMethodTable();
  GameObject* shot = methods.at("BasicRangeAttack")->Execute("AITurretProjectileHitBox", Vec2(2, 3), Vec2(0, 1), 0);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->transform->position, Vec2(2, 4));
  EXPECT_NEAR(shot->transform->angle, -90.0f, 1e-4f);
  EXPECT_EQ(shot->GetComponent<MovingAttackBox>()->direction, Vec2(0, 1));

  // Terrain whose top lies 4 below: from one unit out the beam reaches 3.
  Terrain(Vec2(0, -4.5f), Vec2(10, 1));
  GameObject* beam = methods.at("BasicLaserObstacle")->Execute("AiStaticLaserSpawnerHitBox", Vec2(0, 0), Vec2(0, -1), 10);
  ASSERT_NE(beam, nullptr);
  auto* laser = beam->GetComponent<StaticLaserRetractable>();
  EXPECT_EQ(beam->transform->position, Vec2(0, -1));
  EXPECT_FLOAT_EQ(laser->length, 3.0f);
  EXPECT_EQ(laser->direction, Vec2(0, -1));
  EXPECT_FLOAT_EQ(laser->growthRate, 6.0f);
  EXPECT_FLOAT_EQ(laser->lifetime, 0.1f);
  EXPECT_EQ(beam->transform->scale.x, 0.0f);
  EXPECT_NEAR(beam->transform->angle, -270.0f, 1e-4f);

  // A direction two long: placed two out, the unit direction kept, the ray
  // measured in world units from there.
  GameObject* longer = methods.at("BasicLaserObstacle")->Execute("AiStaticLaserSpawnerHitBox", Vec2(0, 0), Vec2(0, -2), 10);
  EXPECT_EQ(longer->transform->position, Vec2(0, -2));
  EXPECT_EQ(longer->GetComponent<StaticLaserRetractable>()->direction, Vec2(0, -1));
  EXPECT_FLOAT_EQ(longer->GetComponent<StaticLaserRetractable>()->length, 2.0f);
  // Nothing in the way: the beam keeps the length it was given.
  GameObject* free = methods.at("BasicLaserObstacle")->Execute("AiStaticLaserSpawnerHitBox", Vec2(0, 0), Vec2(1, 0), 7);
  EXPECT_FLOAT_EQ(free->GetComponent<StaticLaserRetractable>()->length, 7.0f);

  const size_t before = FactoryInstance->liveObjects.size();
  EXPECT_EQ(methods.at("BasicLaserObstacle")->Execute("AiStaticLaserSpawnerHitBox", Vec2(0, 0), Vec2(0, 0), 10), nullptr);
  EXPECT_EQ(FactoryInstance->liveObjects.size(), before);  // a zero direction fires nothing
}

// A brute 1.9 from a player straight to its left swings at (-1.5, 0),
// turned -180; a player standing on it is swung at along its facing.
TEST_F(EnemyGame, TheBrutesSwingGoesAtThePlayerOrAlongItsFacing) {
  Player(Vec2(-1.9f, 0));
  health->noDamage = true;
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  RunFrames(1);
  Intel(brute)->ChangeState("AI_HUNT");
  ASSERT_GT(FrameWhen(60, [] { return !Named("AiBasicMeleeHitBox").empty(); }), 0);
  GameObject* box = Named("AiBasicMeleeHitBox").front();
  EXPECT_EQ(box->transform->position, Vec2(-1.5f, 0));
  EXPECT_NEAR(box->transform->angle, -180.0f, 1e-4f);

  FactoryInstance->DestroyAllObjects();
  Player(Vec2(4, 0));
  health->noDamage = true;
  brute = Enemy("EnemyMeleeBasic", Vec2(4, 0));
  RunFrames(1);
  Intel(brute)->ChangeState("AI_ATTACK");
  RunFrames(1);
  ASSERT_FALSE(Named("AiBasicMeleeHitBox").empty());
  box = Named("AiBasicMeleeHitBox").front();
  EXPECT_EQ(box->transform->position, Vec2(4 + 1.5f * Intel(brute)->facingSign, 0));
}

// "UserLineOfSight" 1: the turret fires along its fixed aim wherever the
// player is; a zero aim fires nothing (reported).
TEST_F(EnemyGame, AFixedAimFiresAlongItselfAndAZeroAimFiresNothing) {
  Player(Vec2(5, 5));
  GameObject* turret = Enemy("EnemyTurret", Vec2(0, 0));
  for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
           {"UserLineOfSight", 1}, {"FireRegardless", 1}, {"UnitVecDirX", 0}, {"UnitVecDirY", -1}}) {
    turret->GetComponent<AIIntel>()->SetParameter(name, value);
  }
  ASSERT_GT(FrameWhen(10, [] { return !Named("AITurretProjectileHitBox").empty(); }), 0);
  GameObject* shot = Named("AITurretProjectileHitBox").front();
  EXPECT_EQ(shot->GetComponent<MovingAttackBox>()->direction, Vec2(0, -1));
  EXPECT_EQ(shot->transform->position.x, 0.0f);  // placed at (0, -1), one step of flight down since
  EXPECT_LT(shot->transform->position.y, -1.0f);

  FactoryInstance->DestroyAllObjects();
  Player(Vec2(5, 5));
  turret = Enemy("EnemyTurret", Vec2(0, 0));
  for (const char* name : {"UserLineOfSight", "FireRegardless"}) Intel(turret)->SetParameter(name, 1);
  Intel(turret)->SetParameter("UnitVecDirY", 0);
  RunFrames(30);
  EXPECT_TRUE(Named("AITurretProjectileHitBox").empty());
  EXPECT_TRUE(LogHas("zero aim"));
}

TEST_F(EnemyGame, AnAttackWithNoPlayerFinishesAtOnceWithoutFiring) {
  GameObject* turret = Enemy("EnemyTurret", Vec2(0, 0));
  RunFrames(1);  // no player: the machine stays dormant
  AIIntel* intel = Intel(turret);
  AIAction& attack = *intel->states.at("AI_ATTACK");
  ASSERT_TRUE(attack.restart);
  EXPECT_TRUE(attack.Update(*intel));
  EXPECT_TRUE(attack.restart);
  EXPECT_TRUE(Named("AITurretProjectileHitBox").empty());
}

}  // namespace
}  // namespace ai_test
