// The enemy kinds as the registry builds them, the shipped enemy prefabs,
// and the enemy arena: every kind fighting, and waiting at home while the
// player is dead.
#include <set>

#include "ai/attack_methods.h"
#include "ai/basic_actions.h"
#include "ai/boss_one_actions.h"
#include "ai/hunter_actions.h"
#include "ai_support.h"
#include "particles/particle_system.h"
#include "audio/audio_source.h"
#include "render/animator.h"

namespace ai_test {
namespace {

// The enemies are checked in three stages of growing scope: the prototypes the factory keeps, the
// prefabs placed as objects, and a whole arena running frame by frame. The first test clones or
// reads prototypes without placing an enemy, the second places one enemy of each kind and compares
// its components with what its states ask for, and the third restarts the game and moves the
// player around. A kind's name is both the key of its prototype and the name its prefab is placed
// under. The stages share the factory and the log window, so a change made to a prototype has to
// be undone.
const char* const kKinds[] = {"EnemyRanger",   "EnemyMeleeBasic", "EnemyTurret",    "EnemyRepeatableSpike",
                              "EnemyHunterV2", "EnemyHunter",     "EnemyTeleporterHunter", "EnemyAIStaticLaserSpawner",
                              "EnemyBossOneV2", "EnemyBoo",       "EnemyJuggernaut", "EnemyGoomba",
                              "EnemyBossOneV3", "EnemyBossOne",   "EnemyBossOneV4"};

// Returns the factory's own object, not a copy. An unregistered name throws from at(), and a
// prototype that is no AIIntel throws from the reference cast, so callers need no null check.
const AIIntel& Prototype(const std::string& kind) {
  return dynamic_cast<const AIIntel&>(*FactoryInstance->behaviourPrototypes.at(kind));
}

TEST_F(EnemyGame, EveryKindsStatesStartAsTheirSetUpsGiveThem) {
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    // Clone hands over a raw pointer that the caller owns; the unique_ptr frees it at the end of
    // each pass.
    std::unique_ptr<AIIntel> enemy(Prototype(kind).Clone());
    EXPECT_EQ(enemy->name, "Enemy");
    EXPECT_TRUE(enemy->floatParameters.count("XOffsetRespawn"));
    const std::string kindName = kind;
    // The comparisons bind tighter than the conditional, so the pair of names as a whole picks
    // "AI_HUNT". "EnemyBossOneV2" and "EnemyBossOneV3" are not in that pair and start in "AI_IDLE"
    // like the rest.
    EXPECT_EQ(enemy->StartStateName(), kindName == "EnemyBossOne" || kindName == "EnemyBossOneV4" ? "AI_HUNT" : "AI_IDLE");
    for (const auto& [state, action] : enemy->states) {
      SCOPED_TRACE(state);
      EXPECT_EQ(action->elapsed, 0.0f);
      EXPECT_EQ(action->emitterName, "");
      EXPECT_EQ(action->lastPlayedClip, -1);
      // Restart is expected to be off for the death state of each kind and for the stun of
      // "EnemyHunterV2" alone. The ranger's "AI_HURT", for example, must have it on and its
      // "AI_DEATH" must not.
      const bool holds = state == "AI_DEATH" || (kindName == "EnemyHunterV2" && state == "AI_STUN");
      EXPECT_EQ(action->restart, !holds);
    }
  }
  // The ranger's copy carries its set-up values; the prototype changing
  // afterwards leaves the enemy as it was.
  AIIntel& proto = const_cast<AIIntel&>(Prototype("EnemyRanger"));
  // The copy has to be taken before the prototype is altered below, or it would simply start with
  // the altered range.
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
  // Writes 99 into the prototype while `hunt` still refers to the clone's state. If Clone shared
  // its state objects instead of copying them, the next check would read 99 rather than 10.
  dynamic_cast<AIHunt&>(*proto.states.at("AI_HUNT")).attackRange = 99.0f;
  EXPECT_EQ(hunt.attackRange, 10.0f);
  // Puts the registered range back, because the prototype belongs to the factory and later clones
  // would otherwise carry 99.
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

  // The class values the new set-ups give, carried by an enemy's copy.
  std::unique_ptr<AIIntel> charger(Prototype("EnemyHunterV2").Clone());
  // The reference cast is a check in itself: it throws and fails the test if the hunt state is of
  // another class, before a single value is compared.
  const auto& charge = dynamic_cast<const AIHunterHuntV2&>(*charger->states.at("AI_HUNT"));
  EXPECT_EQ(charge.approachSpeed, 4.0f);
  EXPECT_EQ(charge.chargeSpeed, 8.0f);
  EXPECT_EQ(charge.chargeDistance, 4.0f);
  EXPECT_EQ(charge.verticalTolerance, 5.0f);
  std::unique_ptr<AIIntel> hunter(Prototype("EnemyHunter").Clone());
  EXPECT_EQ(dynamic_cast<const AIPathFollow&>(*hunter->states.at("AI_PATHFIND")).walkSpeed, 1.0f);
  std::unique_ptr<AIIntel> boss(Prototype("EnemyBossOne").Clone());
  const auto& volley = dynamic_cast<const AIBossOneLaser&>(*boss->states.at("AI_ATTACK_LASER"));
  EXPECT_EQ(volley.repeatCount, 4);
  EXPECT_EQ(volley.hitBoxPrefab, "AiBossOneLaserHitBox");
  EXPECT_EQ(dynamic_cast<const AIBossOneBombDrop&>(*boss->states.at("AI_ATTACK_BOMBDROP")).hitBoxPrefab,
            "AiBossOneBombDropHitBox");
  EXPECT_EQ(boss->states.at("AI_ATTACK_SLAM")->nextState, "AI_REPOSITION");
  EXPECT_EQ(boss->states.at("AI_PREPARE")->nextState, "");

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
      // Both states' parameters on one enemy, the first to register a name setting it.
      {"EnemyGoomba",
       {{"MaxTime", 2}, {"AfterAttackTime", 2}, {"SpreadSpeed", 2}, {"startOffsetTime", 0},
        {"StartSpeedLeftRight", -3}, {"AllowLedgeFall", 1}, {"walldetectionrange", 1}, {"timerafterdischarge", 1}}},
      {"EnemyHunterV2", {{"DontKill", 0}, {"EnableExitToMove", 1}, {"FlipScaleX", 0}}},
      {"EnemyHunter", {{"EnableExitToMove", 1}, {"FlipScaleX", 0}}},
      {"EnemyBoo", {{"ProximityStart", 8}, {"Speed", 3}}},
      {"EnemyJuggernaut",
       {{"HorizontalWallDetect", 1}, {"HorizontalPlayerDetect", 8}, {"ChargeTime", 1}, {"MoveDirection", -1},
        {"Speed", 5}, {"MoreDangerous", 0}}},
      {"EnemyBossOne", {{"Speed", 3}, {"Health", 3}, {"MaxDistance", 20}, {"SlamTime", 1}, {"SlamChargeTimer", 2}}},
      {"EnemyBossOneV4", {{"Speed", 3}, {"Health", 3}, {"MaxDistance", 20}, {"SlamTime", 1}, {"SlamChargeTimer", 2}}},
      {"EnemyBossOneV3",
       {{"Speed", 3}, {"BallSpeed", 5}, {"BallWeaponTime", 5}, {"Health", 5}, {"MaxDistance", 16},
        {"WallSideLengthDetect", 3}, {"RepetitionCount", 2}, {"Ballfirst?", 0}}},
      {"EnemyBossOneV2",
       {{"Speed", 3}, {"Health", 3}, {"WallStopRange", 1.5f}, {"FollowForever", 0}, {"SingleSideMove", 0},
        {"SingleSideDir", 1}, {"MaxDistance", 8}, {"YOffset", 1}, {"ExtraTileDestroyCount", 1}, {"IntroBool", 1},
        {"IntroYExit", 7}, {"IntroYDownSpeed", 1.5f}, {"MultiplierSpeed", 0.001f}}},
  };
  // This reads the prototypes and not clones, and the difference matters: the first loop expects
  // "XOffsetRespawn" in each clone, yet none of these lists has it, so comparing a clone here
  // would fail.
  for (const auto& r : registered) {
    const auto& got = Prototype(r.kind).floatParameters;
    // Copying into an ordered map lets the whole set be compared at once. A parameter too many
    // fails just as a missing one or a wrong default does, so a newly registered parameter must be
    // added to the table as well.
    const std::map<std::string, float> parameters(got.begin(), got.end());
    EXPECT_EQ(parameters, r.parameters) << r.kind;
  }
}

// The shipped enemies: tag "ENEMY", layer 8, a body, a clip for every state's
// sound and for the clips the states start themselves, every state's
// animation (the turret plays none) and those the states switch to, and the
// emitters (with the generators and updater) their states drive.
TEST_F(EnemyGame, TheShippedEnemyPrefabsHoldWhatTheirStatesName) {
  const struct {
    const char* kind;
    int clips;                              // clips the states start beyond their sounds: up to this index
    std::vector<const char*> animations;    // set by the states while they run
    int emitters;                           // "ParticleEmitter0" .. this one
  } kinds[] = {
      {"EnemyRanger", 0, {}, -1},
      {"EnemyMeleeBasic", 0, {}, -1},
      {"EnemyTurret", 0, {}, -1},
      {"EnemyRepeatableSpike", 0, {}, -1},
      {"EnemyAIStaticLaserSpawner", 0, {}, -1},
      {"EnemyTeleporterHunter", 0, {}, -1},
      {"EnemyHunter", 0, {}, -1},
      {"EnemyHunterV2", 2, {}, -1},
      {"EnemyBoo", 0, {}, -1},
      {"EnemyGoomba", 0, {"AIRangerHunt", "AIRangerStun"}, 4},
      {"EnemyJuggernaut", 5, {"AIMeleeIdle", "AIMeleeAttack"}, 3},
      {"EnemyBossOne", 10, {"AINewBoss"}, 3},
      {"EnemyBossOneV4", 10, {"AINewBoss"}, 3},
      {"EnemyBossOneV3", 0, {"AINewBoss"}, 3},
      {"EnemyBossOneV2", 0, {}, -1},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    // No frame is run in this test, so the checks see the enemy as placing leaves it. The enemies
    // also stay in the scene, which the lookups by name after the loop depend on.
    GameObject* enemy = Place(k.kind, Vec2(0, 0));
    EXPECT_EQ(enemy->m_TagString, "ENEMY");
    EXPECT_EQ(enemy->m_Layer, 8);
    EXPECT_NE(enemy->rigidBody, nullptr);
    EXPECT_NE(enemy->collider, nullptr);
    // The asserts guard pointers that are dereferenced below. A failed one ends the whole test, so
    // the kinds after it go unchecked, while a failed EXPECT lets the loop go on.
    ASSERT_NE(enemy->audioSource, nullptr);
    ASSERT_NE(enemy->animator, nullptr);
    const AIIntel* intel = Intel(enemy);
    ASSERT_NE(intel, nullptr);
    // The table holds an index and not a count, hence the strict comparison: 2 for "EnemyHunterV2"
    // needs at least three clips, and 0 still needs one.
    EXPECT_LT(k.clips, static_cast<int>(enemy->audioSource->clips.size()));
    for (const auto& [state, action] : intel->states) {
      // The cast to an unsigned type makes a negative index huge, so it fails this check too.
      EXPECT_LT(static_cast<size_t>(action->soundIndex), enemy->audioSource->clips.size()) << state;
      if (std::string(k.kind) != "EnemyTurret") EXPECT_TRUE(enemy->animator->animations.count(action->animationName)) << state;
    }
    for (const char* animation : k.animations) EXPECT_TRUE(enemy->animator->animations.count(animation)) << animation;
    // With -1 the loop body never runs, so those kinds may lack a particle system altogether. With
    // 4 it asks for five emitters, 0 to 4.
    for (int e = 0; e <= k.emitters; ++e) {
      ASSERT_NE(enemy->particleSystem, nullptr);
      EXPECT_TRUE(enemy->particleSystem->FindEmitter("ParticleEmitter" + std::to_string(e))) << e;
    }
  }
  // Indexing without a check relies on the loop above having placed this kind.
  GameObject* goomba = Named("EnemyGoomba")[0];
  EXPECT_TRUE(goomba->particleSystem->FindGenerator("ParticleEmitter4", "RoundPosGen"));
  EXPECT_TRUE(goomba->particleSystem->FindGenerator("ParticleEmitter4", "BasicTimeGen"));
  EXPECT_TRUE(Named("EnemyJuggernaut")[0]->particleSystem->FindUpdater("AttractorUpdater"));
  GameObject* head = Place("AIBossOneBall", Vec2(0, 0));
  EXPECT_EQ(head->gameObjectName, "AIBossOneBall");
  EXPECT_TRUE(head->animator->animations.count("AIBOSSHEAD2"));
  EXPECT_TRUE(FactoryInstance->animations.at("AIMeleeAttack") != nullptr);
  // Every prefab the enemy states make.
  for (const char* prefab : {"VFXENEMYDEATH", "AStarNode", "AiBasicMeleeHitBox", "AiRangeTerrainHitBox",
                             "AITurretProjectileHitBox", "AiStaticLaserSpawnerHitBox", "JugShield",
                             "ProjectileSpawnerBossMulti", "BossLaserSpawnerAllDir1", "BossLaserSpawnerAllDir2",
                             "BossLaserSpawnerSingleCCW", "BossLaserSpawnerSingleCW", "WARNINGLIGHT", "VFXBossCharge",
                             "SmokeVFX", "BossExploderController1", "AiBossOneLaserHitBox", "AiBossOneBombDropHitBox",
                             "VFXPROJECTILEHIT", "WinPopUp", "EnemyBossOne", "MinibossLazer"}) {
    EXPECT_TRUE(FactoryInstance->GetPrefab(prefab)) << prefab;
  }
  // Being found is not enough for this prefab; it must have a root object too.
  EXPECT_TRUE(FactoryInstance->GetPrefab("VFXBossCharge")->root != nullptr);
  // A placement or lookup that succeeds but leaves a message in the log still fails here.
  EXPECT_EQ(LogWindow::Instance().Text(), "");
}

// The arena as shipped: a player standing by each kind in turn is attacked
// by it; while the player is dead every living enemy stands at home.
TEST_F(EnemyGame, EveryKindOfTheArenaFightsAndWaitsAtHomeWhileThePlayerIsDead) {
  // The start scene is named in the config, so it has to be written before the game is started
  // again.
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: EnemyArena.txt\n");
  Stop();
  ASSERT_EQ(Start(), 0);
  // Cleared after the start, so that the log check at the end covers just the play in the arena.
  LogWindow::Instance().Clear();
  RunFrames(2);
  GameObject* player = FindWithTag("PLAYER");
  ASSERT_NE(player, nullptr);
  PlayerHealth* hp = player->GetComponent<PlayerController>()->Health();
  ASSERT_NE(hp, nullptr);
  // Keeps the attacks from killing the player early; the death is set by hand further down.
  hp->noDamage = true;
  // Moves the player at once. The velocity is zeroed so that no earlier motion carries it off the
  // spot, and the bounds are brought in line with the new position before the next frame.
  auto standAt = [&](Vec2 at) {
    player->transform->position = at;
    player->rigidBody->velocity = Vec2(0, 0);
    player->SyncBounds();
  };
  // FrameWhen gives a positive frame number once the condition holds, so this is true if an object
  // of that name turns up within the limit. It does not ask who made it.
  auto appears = [&](const std::string& name, int frames) {
    return FrameWhen(frames, [&] { return !Named(name).empty(); }) > 0;
  };
  std::vector<GameObject*> spikes = Named("EnemyRepeatableSpike");
  ASSERT_EQ(spikes.size(), 2u);
  // The resting height is taken before the player comes near, as the baseline for the rise.
  const float spikeRest = spikes[0]->transform->position.y;
  standAt(Vec2(-25, -3));
  float spikeTop = spikeRest;
  // The highest point over the whole run is kept because the spike may be down again by the last
  // frame. From a rest at -4, say, the peak must pass -3.1.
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
    // The spot is worked out once, from the enemy's position and facing at this moment: an enemy
    // at x = 4 looking left with a distance of 1.5 puts the player at 2.5. The enemy must exist,
    // as front() on an empty list is undefined.
    GameObject* enemy = Named(name).front();
    standAt(Vec2(enemy->transform->position.x + Intel(enemy)->lookDirection.x * distance, -3));
  };
  inFront("EnemyMeleeBasic", 1.5f);
  EXPECT_TRUE(appears("AiBasicMeleeHitBox", 300)) << "the brute swings";
  // Five units is half of the ranger's attack range of 10.
  inFront("EnemyRanger", 5.0f);
  EXPECT_TRUE(appears("AiRangeTerrainHitBox", 400)) << "the ranger casts";

  // The player dies: every living enemy goes home and waits there (each frame
  // its states begin over from the start, and an idle that sees the body
  // may hand over to its hunt before the next reset).
  std::vector<GameObject*> enemies = FindObjectsWithTag("ENEMY");
  ASSERT_EQ(enemies.size(), 7u);
  // Set directly on the health, so the damage block above does not stand in the way.
  hp->isDead = true;
  RunFrames(3);
  for (GameObject* enemy : enemies) {
    const AIIntel* intel = Intel(enemy);
    // An enemy that lost its hit points during the fights is not expected to go home.
    if (intel->hitPoints <= 0) continue;
    // Home is the stored position shifted sideways by the enemy's own offset: a home at x = 12
    // with an offset of -2 gives 10. Only x is compared, which leaves the height free.
    const Vec2 home = intel->homePosition + Vec2(intel->floatParameters.at("XOffsetRespawn"), 0);
    EXPECT_NEAR(enemy->transform->position.x, home.x, 1e-4f) << enemy->m_Name;
  }
  const std::string log = LogWindow::Instance().Text();
  // Only messages that mention "AIIntel" fail the test; other log text is tolerated, and the full
  // log is printed on failure.
  EXPECT_EQ(log.find("AIIntel"), std::string::npos) << log;
}

}  // namespace
}  // namespace ai_test
