// Enemy senses and hit responses: what the probes see and ignore, the edges
// of sight, turning, and what each response does to health, flash, push and
// state, at both time scales.
#include "ai/hit_responses.h"
#include "ai_support.h"
#include "gameplay/hit_boxes.h"
#include "render/sprite_renderer.h"

namespace ai_test {
namespace {

TEST_F(EnemyGame, ProbesSeeSolidTerrainOnlyAndSightHasItsEdges) {
  Player(Vec2(-40, 0));
  GameObject* brute = Enemy("EnemyTurret", Vec2(0, 0));  // looks along (-1, 0)
  RunFrames(1);
  AIIntel* intel = Intel(brute);
  ASSERT_EQ(intel->lookDirection, Vec2(-1, 0));

  GameObject* floor = Terrain(Vec2(0, -1), Vec2(1, 1));  // top 0.5 below, 1 wide: a ledge one unit to the left
  EXPECT_TRUE(intel->IsGrounded());
  EXPECT_TRUE(intel->IsLedgeAhead());
  FactoryInstance->DestroyObject(floor);
  GameObject* ghostFloor = Terrain(Vec2(0, -1), Vec2(4, 1), true);
  EXPECT_FALSE(intel->IsGrounded());  // a trigger tagged "TERRAIN" holds nobody up
  EXPECT_TRUE(intel->IsLedgeAhead());
  FactoryInstance->DestroyObject(ghostFloor);
  Terrain(Vec2(0, -1), Vec2(4, 1));
  EXPECT_FALSE(intel->IsLedgeAhead());

  GameObject* ghostWall = Terrain(Vec2(-0.8f, 0), Vec2(0.2f, 2), true);
  EXPECT_FALSE(intel->IsWallAhead());
  FactoryInstance->DestroyObject(ghostWall);
  GameObject* wall = Terrain(Vec2(-0.8f, 0), Vec2(0.2f, 2));
  EXPECT_TRUE(intel->IsWallAhead());
  FactoryInstance->DestroyObject(wall);

  struct Sight {
    Vec2 player;
    bool seen, forced;
  } cases[] = {
      {{-8, 0}, false, false},     // exactly at the range: not seen
      {{-7.9f, 0}, true, true},    //
      {{7, 0}, false, true},       // behind: only when forced
      {{0, 3}, false, true},       // straight above: d . look = 0
      {{0, 0}, false, true},       // on the enemy: in clear line, no division by zero
  };
  for (const Sight& c : cases) {
    hero->transform->position = c.player;
    EXPECT_EQ(intel->CanSeePlayer(false), c.seen) << c.player.x << ", " << c.player.y;
    EXPECT_EQ(intel->CanSeePlayer(true), c.forced) << c.player.x << ", " << c.player.y;
  }
  EXPECT_TRUE(intel->HasClearLineToPlayer());
  hero->transform->position = Vec2(-6, 0);
  GameObject* ghost = Terrain(Vec2(-3, 0), Vec2(0.5f, 4), true);
  EXPECT_TRUE(intel->CanSeePlayer(false));  // a trigger hides nothing
  FactoryInstance->DestroyObject(ghost);
  Terrain(Vec2(-3, 0), Vec2(0.5f, 4));
  EXPECT_FALSE(intel->CanSeePlayer(false));
  EXPECT_FALSE(intel->HasClearLineToPlayer());

  intel->FaceDirection(0.0f);
  EXPECT_EQ(intel->facingSign, 1.0f);
  intel->FaceDirection(-2.0f);
  EXPECT_EQ(intel->facingSign, -1.0f);
  EXPECT_EQ(intel->lookDirection, Vec2(1, 0));
  EXPECT_EQ(brute->transform->scale.x, -1.0f);
}

// A hit box tagged "HITBOXTOENEMY" with damage multiplier 1, knockback 30
// and hurt-time factor 0.25, under each response.
struct ResponseCase {
  const char* name;
  const char* prefab;
  int health;
  float boxX;  // the box's x; the enemy stands at 0
  int healthAfter;
  const char* stateAfter;
  float pushX;  // velocity gained, in units of knockback / mass x dt
  bool flashes;
};

class HitResponses : public EnemyAtScale {
 protected:
  // Gives `o` an AttackBox of damage multiplier 1.
  static void Box(GameObject* o, float knockback, float hurtTimeFactor) {
    auto* box = new AttackBox("X", 1.0f, knockback, hurtTimeFactor);
    box->owner = o;
    o->behaviours[box->id] = box;
  }
};

TEST_P(HitResponses, EachResponseDealsItsDamagePushAndSwitch) {
  const ResponseCase cases[] = {
      {"DefaultResponse", "EnemyMeleeBasic", 2, 0.5f, 1, "AI_HURT", -1.0f, true},
      {"DefaultResponse", "EnemyMeleeBasic", 1, -0.5f, 0, "AI_DEATH", 1.0f, true},  // dies; still pushed
      {"DefaultResponse", "EnemyMeleeBasic", 2, 0.0f, 1, "AI_HURT", 1.0f, true},     // straight above: toward +x
      {"Invulnerable", "EnemyMeleeBasic", 2, 0.5f, 2, "AI_IDLE", 0.0f, false},
      {"WhileHurt", "EnemyMeleeBasic", 2, 0.5f, 1, "AI_IDLE", -1.0f, true},
      {"WhileAttack", "EnemyMeleeBasic", 2, 0.5f, 1, "AI_IDLE", 0.0f, true},
      {"WhileStaticIdle", "EnemyTurret", 3, 0.5f, 2, "AI_ATTACK", 0.0f, true},
      {"NoSuchResponse", "EnemyMeleeBasic", 2, 0.5f, 1, "AI_HURT", -1.0f, true},  // read as the default
      {"DefaultResponse", "EnemyAIStaticLaserSpawner", 2, 0.5f, 1, "AI_IDLE", -1.0f, true},  // no "AI_HURT": no switch
  };
  Player(Vec2(-40, 0));
  for (const ResponseCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on " + c.prefab);
    GameObject* enemy = Enemy(c.prefab, Vec2(0, 0));
    if (!enemy->rigidBody) Add(enemy, "Rigidbody2D", {"m_BodyType: 0", "m_Mass: 2", "m_GravityScale: 0"});
    RunFrames(1);
    AIIntel* intel = Intel(enemy);
    intel->hitPoints = c.health;
    intel->currentState = "AI_IDLE";
    enemy->rigidBody->velocity = Vec2(0, 0);
    const float mass = enemy->rigidBody->m_Mass;
    GameObject* box = Bare("Box", "HITBOXTOENEMY", Vec2(c.boxX, c.boxX == 0.0f ? 1.0f : 0.0f));
    Box(box, 30.0f, 0.25f);
    intel->ApplyHitResponse(box, c.name);
    EXPECT_EQ(intel->hitPoints, c.healthAfter);
    EXPECT_EQ(intel->currentState, c.stateAfter);
    EXPECT_FLOAT_EQ(enemy->rigidBody->velocity.x, c.pushX * 30.0f / mass * GameTime.dt);
    EXPECT_EQ(intel->hitFlashTimer == 0.0f, c.flashes);
    EXPECT_EQ(enemy->spriteRenderer->colour[1] == 0.0f, c.flashes);
    if (std::string(c.stateAfter) == "AI_HURT") {
      EXPECT_FLOAT_EQ(intel->states.at("AI_HURT")->duration, 0.25f);
      EXPECT_TRUE(intel->states.at("AI_IDLE")->restart);
    }
    FactoryInstance->DestroyObject(box);
    FactoryInstance->DestroyObject(enemy);
  }
  // Only boxes aimed at enemies count.
  GameObject* enemy = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  RunFrames(1);
  GameObject* friendly = Bare("Box", "HITBOXTOPLAYER", Vec2(0, 0));
  Box(friendly, 30.0f, 0.25f);
  Intel(enemy)->ApplyHitResponse(friendly, "DefaultResponse");
  EXPECT_EQ(Intel(enemy)->hitPoints, 2);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HitResponses, ::testing::Values(1.0f, 0.1f));

// The real road: the player's slam box lands on a brute in the physics step,
// the brute loses a point, flashes, goes to "AI_HURT" for the box's
// hurt-time factor, and the box ends on it.
TEST_F(EnemyGame, ThePlayersHitBoxHurtsABruteThroughTheTriggerContact) {
  Player(Vec2(-40, 0));
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  RunFrames(1);
  GameObject* box = Place("PlayerHitBox", Vec2(0.3f, 0));
  const ObjectHandle boxHandle(box);
  const float hurtFactor = box->GetComponent<AttackBox>()->hurtTimeFactor;
  EXPECT_GT(FrameWhen(3, [&] { return Intel(brute)->hitPoints < 2; }), 0);
  EXPECT_EQ(Intel(brute)->hitPoints, 1);
  EXPECT_EQ(Intel(brute)->currentState, "AI_HURT");
  EXPECT_FLOAT_EQ(Intel(brute)->states.at("AI_HURT")->duration, hurtFactor);
  EXPECT_LT(brute->spriteRenderer->colour[1], 1.0f);
  RunFrames(2);
  EXPECT_FALSE(boxHandle);  // it ended on the enemy
  EXPECT_EQ(Intel(brute)->hitPoints, 1);
}

}  // namespace
}  // namespace ai_test
