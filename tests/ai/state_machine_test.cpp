// The enemy state machine: start pose and state, timers frame by frame at
// both time scales, transitions (to a missing state too), forced switches,
// damage below zero, respawn waits and checkpoint homes, what a missing
// piece costs, and the animation request of the attack states.
#include <set>
#include <sstream>

#include "ai/basic_actions.h"
#include "ai_support.h"
#include "physics/broad_phase.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"
#include "particles/particle_system.h"
#include "particles/updaters.h"
#include "scene/resource_folders.h"

namespace ai_test {
namespace {

// An enemy whose states are the given entries, on a bare object (a
// transform and a sprite, nothing else).
AIIntel* Machine(GameObject* o, int health, const std::vector<AIStateEntry>& entries) {
  AIIntel proto(health, entries);
  auto* intel = proto.Clone();
  intel->owner = o;
  intel->id = "EnemyTest";
  o->behaviours[intel->id] = intel;
  return intel;
}

AIStateEntry Timer(const std::string& state, float duration, const std::string& next) {
  return {state, std::make_shared<AIAction>("", 0, 0.0f, duration, next, true, "DefaultResponse")};
}

TEST_F(EnemyGame, StartsFacingItsScaleInIdleElseHuntElseTheFirstState) {
  Player(Vec2(-40, 0));
  // Turrets: no wandering state turns them as they start.
  GameObject* right = Enemy("EnemyTurret", Vec2(0, 0));
  GameObject* left = Enemy("EnemyTurret", Vec2(5, 0), -1.0f);
  GameObject* boss = Bare("EnemyBossOne", "ENEMY", Vec2(10, 0));
  auto* bossIntel = static_cast<AIIntel*>(FactoryInstance->behaviourPrototypes.at("EnemyBossOne")->Clone());
  bossIntel->owner = boss;
  boss->behaviours["EnemyBossOne"] = bossIntel;
  AIIntel* lettered = Machine(Bare("Lettered", "ENEMY", Vec2(15, 0)), 1, {Timer("B", 9, "B"), Timer("A", 9, "A")});
  CollisionLayerIgnoreMatrix[8][8] = 0;
  RunFrames(1);
  EXPECT_EQ(Intel(right)->facingSign, 1.0f);
  EXPECT_EQ(Intel(right)->lookDirection, Vec2(-1, 0));
  EXPECT_EQ(Intel(left)->facingSign, -1.0f);
  EXPECT_EQ(Intel(left)->lookDirection, Vec2(1, 0));
  EXPECT_EQ(Intel(right)->currentState, "AI_IDLE");
  EXPECT_EQ(bossIntel->currentState, "AI_HUNT");
  EXPECT_EQ(lettered->currentState, "A");
  EXPECT_EQ(CollisionLayerIgnoreMatrix[8][8], 1);
  EXPECT_EQ(Intel(right)->homePosition, Vec2(0, 0));
}

// A base timer of 1 s ends on the 61st update (601st at a tenth); an idle
// of 1 or 2 s on the 61st or 121st; a hit flash lasts 30 updates (301).
TEST_P(EnemyAtScale, TimersEndOnTheirFramesAtBothTimeScales) {
  Player(Vec2(-40, 0));
  GameObject* timed = Bare("EnemyTurret", "ENEMY", Vec2(0, 20));  // the name plays no animations
  AIIntel* timer = Machine(timed, 1, {Timer("AI_FIRST", 1, "AI_SECOND"), Timer("AI_SECOND", 100, "AI_SECOND")});
  std::vector<GameObject*> idlers;
  for (int i = 0; i < 6; ++i) idlers.push_back(Enemy("EnemyMeleeBasic", Vec2(10.0f * i, 0)));
  std::vector<int> leftIdle(idlers.size(), -1);
  std::vector<float> drawnFirst;
  int switched = -1;
  for (int n = 1; n <= Scaled(130, 1210); ++n) {
    RunFrames(1);
    if (n == 1) {
      for (GameObject* idler : idlers) drawnFirst.push_back(Intel(idler)->states.at("AI_IDLE")->duration);
    }
    if (switched < 0 && timer->currentState == "AI_SECOND") switched = n;
    for (size_t i = 0; i < idlers.size(); ++i) {
      if (leftIdle[i] < 0 && Intel(idlers[i])->currentState != "AI_IDLE") leftIdle[i] = n;
    }
  }
  EXPECT_EQ(switched, Scaled(61, 601));
  std::set<float> drawn;
  for (size_t i = 0; i < idlers.size(); ++i) {
    const float duration = drawnFirst[i];
    drawn.insert(duration);
    EXPECT_EQ(leftIdle[i], duration == 1.0f ? Scaled(61, 601) : Scaled(121, 1201)) << i;
  }
  EXPECT_EQ(drawn, (std::set<float>{1.0f, 2.0f}));

  AIIntel* flashing = Intel(idlers[0]);
  flashing->hitFlashTimer = 0.0f;
  const int flashEnds = FrameWhen(400, [&] { return !(flashing->hitFlashTimer < 0.5f); });
  EXPECT_EQ(flashEnds, Scaled(30, 301));
  EXPECT_GE(idlers[0]->spriteRenderer->colour[1], 1.0f);
  const float ended = flashing->hitFlashTimer;
  RunFrames(1);
  EXPECT_EQ(flashing->hitFlashTimer, ended);  // the flash is over: no further step
}

INSTANTIATE_TEST_SUITE_P(TimeScales, EnemyAtScale, ::testing::Values(1.0f, 0.1f));

// The teleporting hunter has no "AI_HUNT": seeing the player, its idle
// finishes toward it every frame and begins over in place, never wandering.
TEST_F(EnemyGame, AStateAskingForAStateTheKindLacksBeginsOverInPlace) {
  Player(Vec2(-3, 0));
  GameObject* sentry = Enemy("EnemyTeleporterHunter", Vec2(0, 0));
  RunFrames(1);
  if (Intel(sentry)->lookDirection.x > 0.0f) Intel(sentry)->Turn();  // its start may have turned it to wander
  RunFrames(200);
  EXPECT_EQ(Intel(sentry)->currentState, "AI_IDLE");
  EXPECT_TRUE(Intel(sentry)->states.at("AI_IDLE")->restart);
  EXPECT_EQ(sentry->transform->position, Vec2(0, 0));
}

TEST_F(EnemyGame, ForcedSwitchesAndDamageFollowTheHitPointsAndTheKindsStates) {
  Player(Vec2(-40, 0));
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  GameObject* spike = Enemy("EnemyRepeatableSpike", Vec2(5, 0));
  std::istringstream popUp(
      "Prefab:\n---\nGameObject:\nm_Name: WinPopUp\ngameObjectName: WinPopUp\nm_IsActive: 1\n---\nTransform:\n"
      "m_LocalScale: {x: 1, y: 1}\n");
  ReadResourceStream(*FactoryInstance, popUp, "WinPopUp.PREFAB");
  GameObject* boss = Bare("EnemyBossOne", "ENEMY", Vec2(10, 0));
  auto* bossIntel = static_cast<AIIntel*>(FactoryInstance->behaviourPrototypes.at("EnemyBossOne")->Clone());
  bossIntel->owner = boss;
  boss->behaviours["EnemyBossOne"] = bossIntel;
  RunFrames(1);
  AIIntel* intel = Intel(brute);

  intel->ChangeState("AI_NOWHERE");
  EXPECT_EQ(intel->currentState, "AI_IDLE");
  intel->states.at("AI_IDLE")->restart = false;
  intel->ChangeState("AI_HURT");
  EXPECT_EQ(intel->currentState, "AI_HURT");
  EXPECT_TRUE(intel->states.at("AI_IDLE")->restart);

  intel->TakeDamage(3);
  EXPECT_EQ(intel->hitPoints, -1);  // free to go below 0
  EXPECT_EQ(intel->currentState, "AI_DEATH");
  intel->ChangeState("AI_IDLE");
  EXPECT_EQ(intel->currentState, "AI_DEATH");
  intel->currentState = "AI_HUNT";
  intel->TakeDamage(1);
  EXPECT_EQ(intel->hitPoints, -2);
  EXPECT_EQ(intel->currentState, "AI_DEATH");

  Intel(spike)->TakeDamage(5);  // no "AI_DEATH": it stays where it is
  EXPECT_EQ(Intel(spike)->hitPoints, -3);
  EXPECT_EQ(Intel(spike)->currentState, "AI_IDLE");

  EXPECT_EQ(bossIntel->hitPoints, 3);  // the slam's start made "Health" its hit points
  bossIntel->TakeDamage(2);
  EXPECT_TRUE(Named("WinPopUp").empty());
  bossIntel->TakeDamage(1);
  bossIntel->TakeDamage(1);
  EXPECT_EQ(Named("WinPopUp").size(), 2u);  // one per damaging call at 0 or below
}

// While the player is dead a living enemy stands at home plus its respawn
// offset and starts over from "AI_IDLE"; a dead one is left alone. A new
// checkpoint moves home to where the enemy stands then.
TEST_F(EnemyGame, EnemiesWaitAtHomeWhileThePlayerIsDeadAndHomeFollowsCheckpoints) {
  Player(Vec2(-40, 0));
  GameObject* checkpoint = Bare("CheckPoint", "CheckPoint", Vec2(-30, 0));
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  GameObject* fallen = Enemy("EnemyMeleeBasic", Vec2(20, 0));
  RunFrames(1);
  AIIntel* intel = Intel(brute);
  intel->SetParameter("XOffsetRespawn", 1.5f);
  brute->transform->position = Vec2(3, 0);
  RunFrames(1);
  EXPECT_EQ(intel->homePosition, Vec2(0, 0));  // no new checkpoint: home stays
  controller->lastCheckpoint = ObjectHandle(checkpoint);
  RunFrames(1);
  EXPECT_EQ(intel->homePosition, Vec2(3, 0));

  brute->transform->position = Vec2(8, 0);
  intel->ChangeState("AI_HURT");
  Intel(fallen)->TakeDamage(2);
  fallen->transform->position = Vec2(25, 0);
  health->isDead = true;
  for (int n = 0; n < 20; ++n) {
    RunFrames(1);
    ASSERT_EQ(brute->transform->position, Vec2(4.5f, 0)) << n;
    ASSERT_EQ(intel->currentState, "AI_IDLE") << n;
  }
  EXPECT_TRUE(intel->states.at("AI_HURT")->restart);
  EXPECT_EQ(fallen->transform->position, Vec2(25, 0));
  EXPECT_EQ(Intel(fallen)->currentState, "AI_DEATH");
}

// No Animator, no AudioSource, an animation the animator lacks, a hit box
// without an AttackBox, a push on an enemy without a body: each is reported
// once, by name, and the machine goes on.
TEST_F(EnemyGame, MissingPiecesAreReportedOnceAndSkipped) {
  Player(Vec2(-40, 0));
  GameObject* bare = Bare("Bare", "ENEMY", Vec2(0, 0));
  AIIntel* machine = Machine(bare, 2, {Timer("AI_IDLE", 0.1f, "AI_HUNT"), Timer("AI_HUNT", 0.1f, "AI_IDLE")});
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(10, 0));
  static_cast<Animator*>(brute->animator)->animations.erase("AIMeleeIdle");
  RunFrames(40);
  int switches = 0;
  std::string last = machine->currentState;
  for (int n = 0; n < 30; ++n) {
    RunFrames(1);
    if (machine->currentState != last) ++switches;
    last = machine->currentState;
  }
  EXPECT_GE(switches, 4);  // transitions complete without the sound

  GameObject* box = Bare("Stray", "HITBOXTOENEMY", Vec2(0, 0));
  machine->ApplyHitResponse(box, "DefaultResponse");
  machine->ApplyHitResponse(box, "DefaultResponse");
  EXPECT_EQ(machine->hitPoints, 2);
  const std::string log = LogWindow::Instance().Text();
  for (const char* text : {"Bare has no Animator", "Bare has no AudioSource", "no animation \"AIMeleeIdle\"",
                           "a hit box without an AttackBox"}) {
    EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    EXPECT_EQ(log.find(text), log.rfind(text)) << text;
  }
}

// The machine never asks the Animator of an object named "EnemyTurret".
TEST_F(EnemyGame, TurretsNeverPlayTheirStatesAnimation) {
  Player(Vec2(-40, 0));
  GameObject* turret = Enemy("EnemyTurret", Vec2(0, 0));
  GameObject* spike = Enemy("EnemyRepeatableSpike", Vec2(10, 0));
  RunFrames(5);
  EXPECT_EQ(turret->spriteRenderer->spriteFile, "EnemyTurret.png");
  EXPECT_EQ(turret->spriteRenderer->animName, "");
  EXPECT_EQ(spike->spriteRenderer->animName, "AITurretIdle");
}

// In range of the player a brute swings once each time its play-once attack
// animation starts: the attack lasts until its own animation has begun,
// which waits for the lock of the last swing to end.
TEST_F(EnemyGame, ABruteInRangeSwingsOncePerAttackAnimation) {
  Player(Vec2(-1.5f, 0));
  health->noDamage = true;
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  RunFrames(1);
  Intel(brute)->ChangeState("AI_HUNT");
  const Animator* animator = brute->animator;
  std::set<uint64_t> seen;
  int shots = 0, swings = 0;
  bool swinging = false;
  for (int n = 0; n < 240; ++n) {
    RunFrames(1);
    int fresh = 0;
    for (GameObject* box : Named("AiBasicMeleeHitBox")) fresh += seen.insert(box->Uid()).second ? 1 : 0;
    const bool started = brute->spriteRenderer->animName == "AIMeleeAttack" && animator->Locked() &&
                         animator->lockElapsed == kFrameSeconds;
    if (started) {
      swinging = true;
      ++swings;
    }
    if (swinging) shots += fresh;
  }
  EXPECT_GE(swings, 8);  // 4 frames of 0.08 s: a swing every 20 frames or so
  EXPECT_LE(shots, swings + 1);
  EXPECT_GE(shots, swings - 1);
}

}  // namespace
}  // namespace ai_test

namespace ai_test {
namespace {

// A state's particle effect: naming an emitter switches every other one off
// and that one on; naming the same again changes nothing; with `follow` the
// first attractor comes to the enemy. An enemy without an effect is reported.
TEST_F(EnemyGame, AStatesEmitterIsTheOnlyOneOnAndItsAttractorFollows) {
  GameObject* enemy = Enemy("EnemyMeleeBasic", Vec2(3, -2));
  Factory& f = *FactoryInstance;
  f.AddComponentToObject(f.liveObjects.size() - 1, "ParticleSystem:");
  ParticleSystem* effect = enemy->particleSystem;
  ASSERT_NE(effect, nullptr);
  for (int i = 0; i < 3; ++i) effect->AddEmitter();
  effect->AddUpdater("AttractorUpdater");
  auto attractor = std::dynamic_pointer_cast<particles::updaters::AttractorUpdater>(effect->FindUpdater("AttractorUpdater"));
  ASSERT_TRUE(attractor);
  attractor->Add(glm::vec4(0, 0, 0, 1));
  AIIntel* intel = Intel(enemy);
  AIAction& state = *intel->states.at("AI_HUNT");
  auto on = [&](int i) { return effect->FindEmitter("ParticleEmitter" + std::to_string(i))->m_emit_active; };

  state.SetParticleEmitter(*intel, "ParticleEmitter1", true);
  EXPECT_FALSE(on(0));
  EXPECT_TRUE(on(1));
  EXPECT_FALSE(on(2));
  EXPECT_EQ(attractor->m_attractors[0].x, 3.0f);
  EXPECT_EQ(attractor->m_attractors[0].y, -2.0f);
  effect->FindEmitter("ParticleEmitter2")->m_emit_active = true;
  state.SetParticleEmitter(*intel, "ParticleEmitter1", false);  // the same name: nothing switches
  EXPECT_TRUE(on(2));
  state.SetParticleEmitter(*intel, "ParticleEmitter2", false);
  EXPECT_FALSE(on(1));
  EXPECT_TRUE(on(2));

  GameObject* plain = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  Intel(plain)->states.at("AI_HUNT")->SetEmitterActive(*Intel(plain), true);
  EXPECT_TRUE(LogHas("has no ParticleSystem"));
}

}  // namespace
}  // namespace ai_test
