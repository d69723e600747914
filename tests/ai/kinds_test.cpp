// The enemy kinds as the registry builds them, the shipped enemy prefabs,
// and the enemy arena: every kind fighting, and waiting at home while the
// player is dead.
#include <set>

#include "ai/attack_methods.h"
#include "ai/basic_actions.h"
#include "ai_support.h"
#include "audio/audio_source.h"
#include "render/animator.h"

namespace ai_test {
namespace {

const char* const kKinds[] = {"EnemyRanger",   "EnemyMeleeBasic", "EnemyTurret",    "EnemyRepeatableSpike",
                              "EnemyHunterV2", "EnemyHunter",     "EnemyTeleporterHunter", "EnemyAIStaticLaserSpawner",
                              "EnemyBossOneV2", "EnemyBoo",       "EnemyJuggernaut", "EnemyGoomba",
                              "EnemyBossOneV3", "EnemyBossOne",   "EnemyBossOneV4"};

const AIIntel& Prototype(const std::string& kind) {
  return dynamic_cast<const AIIntel&>(*FactoryInstance->behaviourPrototypes.at(kind));
}

TEST_F(EnemyGame, EveryKindsStatesStartAsTheirSetUpsGiveThem) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    std::unique_ptr<AIIntel> enemy(Prototype(kind).Clone());
    EXPECT_EQ(enemy->name, "Enemy");
    EXPECT_TRUE(enemy->floatParameters.count("XOffsetRespawn"));
    const std::string kindName = kind;
    EXPECT_EQ(enemy->StartStateName(), kindName == "EnemyBossOne" || kindName == "EnemyBossOneV4" ? "AI_HUNT" : "AI_IDLE");
    for (const auto& [state, action] : enemy->states) {
      SCOPED_TRACE(state);
      EXPECT_EQ(action->elapsed, 0.0f);
      EXPECT_EQ(action->emitterName, "");
      EXPECT_EQ(action->lastPlayedClip, -1);
      const bool holds = state == "AI_DEATH" || (kindName == "EnemyHunterV2" && state == "AI_STUN");
      EXPECT_EQ(action->restart, !holds);
    }
  }
  // The ranger's copy carries its set-up values; the prototype changing
  // afterwards leaves the enemy as it was.
  AIIntel& proto = const_cast<AIIntel&>(Prototype("EnemyRanger"));
  std::unique_ptr<AIIntel> ranger(proto.Clone());
  const auto& hunt = dynamic_cast<const AIRangerHunt&>(*ranger->states.at("AI_HUNT"));
  EXPECT_EQ(hunt.maxHuntTime, 5.0f);
  EXPECT_EQ(hunt.attackRange, 10.0f);
  EXPECT_EQ(hunt.duration, 3.0f);
  const auto& move = dynamic_cast<const AIMove&>(*ranger->states.at("AI_MOVE"));
  EXPECT_EQ(move.wanderSpeed, 0.75f);
  EXPECT_EQ(move.wanderRange, 30);
  EXPECT_EQ(dynamic_cast<const AIHurtHealthCheck&>(*ranger->states.at("AI_HURT")).retreatHealth, 1);
  const auto& retreat = dynamic_cast<const AIRetreat&>(*ranger->states.at("AI_RETREAT"));
  EXPECT_EQ(retreat.retreatDistance, 15.0f);
  EXPECT_EQ(retreat.retreatSpeed, 8.0f);
  dynamic_cast<AIHunt&>(*proto.states.at("AI_HUNT")).attackRange = 99.0f;
  EXPECT_EQ(hunt.attackRange, 10.0f);
  dynamic_cast<AIHunt&>(*proto.states.at("AI_HUNT")).attackRange = 10.0f;

  for (const char* kind : {"EnemyTurret", "EnemyTeleporterHunter", "EnemyHunterV2", "EnemyHunter"}) {
    const auto& attack = dynamic_cast<const AIAttack&>(*Prototype(kind).states.at("AI_ATTACK"));
    EXPECT_EQ(attack.attackMethod, "BasicRangeAttack") << kind;
    EXPECT_EQ(attack.hitBoxPrefab, "AITurretProjectileHitBox") << kind;
  }
  const auto& swing = dynamic_cast<const AIAttack&>(*Prototype("EnemyMeleeBasic").states.at("AI_ATTACK"));
  EXPECT_EQ(swing.attackMethod, "BasicMeleeAttack");
  EXPECT_EQ(swing.animationName, "AIMeleeAttack");
  EXPECT_EQ(swing.duration, 0.0f);

  // Parameters come from the states that register them, with their defaults.
  const struct {
    const char* kind;
    std::map<std::string, float> parameters;
  } registered[] = {
      {"EnemyRanger", {{"EnableExitToMove", 1}, {"FlipScaleX", 0}}},
      {"EnemyTurret",
       {{"UserLineOfSight", 0}, {"UnitVecDirX", 0}, {"UnitVecDirY", -1}, {"MaxDistance", 8}, {"FrequencyDelay", 0},
        {"FireRegardless", 0}}},
      {"EnemyAIStaticLaserSpawner",
       {{"StartOffset", 0}, {"Frequency", 1}, {"X_Dir", 0}, {"Y_Dir", -1}, {"LaserLength", 10}}},
      {"EnemyRepeatableSpike",
       {{"StartMoveMaxTimer", 0}, {"WhileMoveMaxTimer", 0}, {"EndMoveMaxTimer", 0}, {"frontSpeed", 0},
        {"backSpeed", 0}, {"VectorDirX", 0}, {"VectorDirY", 0}, {"OffSetTimer", 0}}},
  };
  for (const auto& r : registered) {
    const auto& got = Prototype(r.kind).floatParameters;
    const std::map<std::string, float> parameters(got.begin(), got.end());
    EXPECT_EQ(parameters, r.parameters) << r.kind;
  }
}

// The shipped enemies: tag "ENEMY", layer 8, a body, a clip for every state's
// sound and (but for the turret, which plays none) every state's animation.
TEST_F(EnemyGame, TheShippedEnemyPrefabsHoldWhatTheirStatesName) {
  for (const char* kind : {"EnemyRanger", "EnemyMeleeBasic", "EnemyTurret", "EnemyTeleporterHunter",
                           "EnemyRepeatableSpike", "EnemyAIStaticLaserSpawner"}) {
    SCOPED_TRACE(kind);
    GameObject* enemy = Place(kind, Vec2(0, 0));
    EXPECT_EQ(enemy->m_TagString, "ENEMY");
    EXPECT_EQ(enemy->m_Layer, 8);
    EXPECT_NE(enemy->rigidBody, nullptr);
    EXPECT_NE(enemy->collider, nullptr);
    ASSERT_NE(enemy->audioSource, nullptr);
    ASSERT_NE(enemy->animator, nullptr);
    const AIIntel* intel = Intel(enemy);
    ASSERT_NE(intel, nullptr);
    for (const auto& [state, action] : intel->states) {
      EXPECT_LT(static_cast<size_t>(action->soundIndex), enemy->audioSource->clips.size()) << state;
      if (std::string(kind) != "EnemyTurret") EXPECT_TRUE(enemy->animator->animations.count(action->animationName)) << state;
    }
  }
  EXPECT_TRUE(FactoryInstance->animations.at("AIMeleeAttack") != nullptr);
  for (const char* prefab : {"VFXENEMYDEATH", "AStarNode", "AiBasicMeleeHitBox", "AiRangeTerrainHitBox",
                             "AITurretProjectileHitBox", "AiStaticLaserSpawnerHitBox"}) {
    EXPECT_TRUE(FactoryInstance->GetPrefab(prefab)) << prefab;
  }
  EXPECT_EQ(LogWindow::Instance().Text(), "");
}

// The arena as shipped: a player standing by each kind in turn is attacked
// by it; while the player is dead every living enemy stands at home.
TEST_F(EnemyGame, EveryKindOfTheArenaFightsAndWaitsAtHomeWhileThePlayerIsDead) {
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: EnemyArena.txt\n");
  Stop();
  ASSERT_EQ(Start(), 0);
  LogWindow::Instance().Clear();
  RunFrames(2);
  GameObject* player = FindWithTag("PLAYER");
  ASSERT_NE(player, nullptr);
  PlayerHealth* hp = player->GetComponent<PlayerController>()->Health();
  ASSERT_NE(hp, nullptr);
  hp->noDamage = true;
  auto standAt = [&](Vec2 at) {
    player->transform->position = at;
    player->rigidBody->velocity = Vec2(0, 0);
    player->SyncBounds();
  };
  auto appears = [&](const std::string& name, int frames) {
    return FrameWhen(frames, [&] { return !Named(name).empty(); }) > 0;
  };
  std::vector<GameObject*> spikes = Named("EnemyRepeatableSpike");
  ASSERT_EQ(spikes.size(), 2u);
  const float spikeRest = spikes[0]->transform->position.y;
  standAt(Vec2(-25, -3));
  float spikeTop = spikeRest;
  for (int n = 0; n < 150; ++n) {
    RunFrames(1);
    spikeTop = std::max(spikeTop, spikes[0]->transform->position.y);
  }
  EXPECT_GT(spikeTop, spikeRest + 0.9f) << "the spike punches up";
  EXPECT_TRUE(appears("AiStaticLaserSpawnerHitBox", 240)) << "the laser fires";
  standAt(Vec2(-10, -3));
  EXPECT_TRUE(appears("AITurretProjectileHitBox", 300)) << "the turret shoots";
  // The walkers may have wandered: the player steps in front of where each
  // looks now, within reach of its attack.
  auto inFront = [&](const char* name, float distance) {
    GameObject* enemy = Named(name).front();
    standAt(Vec2(enemy->transform->position.x + Intel(enemy)->lookDirection.x * distance, -3));
  };
  inFront("EnemyMeleeBasic", 1.5f);
  EXPECT_TRUE(appears("AiBasicMeleeHitBox", 300)) << "the brute swings";
  inFront("EnemyRanger", 5.0f);
  EXPECT_TRUE(appears("AiRangeTerrainHitBox", 400)) << "the ranger casts";

  // The player dies: every living enemy goes home and waits there (each frame
  // its states begin over from the start, and an idle that sees the body
  // may hand over to its hunt before the next reset).
  std::vector<GameObject*> enemies = FindObjectsWithTag("ENEMY");
  ASSERT_EQ(enemies.size(), 7u);
  hp->isDead = true;
  RunFrames(3);
  for (GameObject* enemy : enemies) {
    const AIIntel* intel = Intel(enemy);
    if (intel->hitPoints <= 0) continue;
    const Vec2 home = intel->homePosition + Vec2(intel->floatParameters.at("XOffsetRespawn"), 0);
    EXPECT_NEAR(enemy->transform->position.x, home.x, 1e-4f) << enemy->m_Name;
  }
  const std::string log = LogWindow::Instance().Text();
  EXPECT_EQ(log.find("AIIntel"), std::string::npos) << log;
}

}  // namespace
}  // namespace ai_test
