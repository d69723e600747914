// The level sequence on the shipped levels: the fade, the next level loaded
// at once, entrance placement, the skill unlocks, side trips and the walk
// through all levels by their doors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/level/switches/door_trigger.h"
#include "gameplay/level/switches/level_switch.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/time_slow.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"
#include "support/game_fixture.h"

namespace {

using testing_support::FramesUntilAbove;

constexpr int kFire1 = 74;  // "j"

class LevelSequence : public testing_support::GameFixture {
 protected:
  void StartAt(const std::string& scene) {
    ASSERT_EQ(StartIn(scene), 0);
    ASSERT_EQ(RunFrames(1), 1);
    ASSERT_EQ(CurrentSceneFile, scene);
    ASSERT_NE(Manager(), nullptr);
    ASSERT_EQ(GameTime.dt, kFrameSeconds);
  }
  static GameObject* PlayerObject() {
    const auto players = FindObjectsByName("Player");
    return players.empty() ? nullptr : players.front();
  }
  static SceneManager* Manager() { return GetComponentOf<SceneManager>(PlayerObject()); }
  static float TransitionAlpha() {
    GameObject* screen = FindByGameObjectName("Transition");
    return screen && screen->spriteRenderer ? screen->spriteRenderer->colour[3] : -1.0f;
  }
  static GameObject* DoorTagged(const std::string& tag) {
    for (GameObject* door : FindObjectsByGameObjectName("Door")) {
      if (door->m_TagString == tag) return door;
    }
    return nullptr;
  }
  // Runs frames until the scene changes (at most `limit`); the frames it took.
  int RunUntilSceneChanges(int limit) {
    const std::string before = CurrentSceneFile;
    for (int n = 1; n <= limit; ++n) {
      RunFrames(1);
      if (CurrentSceneFile != before) return n;
    }
    return -1;
  }
  // Down in the next frame run.
  void PressFire1() { Platform().PressAt(Platform().Frame(), kFire1); }
  // A scene entry made from the "Floor" prefab, renamed and re-tagged.
  static std::string Entry(const std::string& name, const std::string& tag, float x, float y) {
    return "&&&\nGameObject: Floor\nm_Name: Floor\ngameObjectName: " + name + "\nm_TagString: " + tag +
           "\nm_IsActive: 1\n---\nTransform:\nm_LocalRotation: 0\nm_LocalPosition: {x: " + std::to_string(x) +
           ", y: " + std::to_string(y) + "}\nm_LocalScale: {x: 1, y: 1}\nisUIObj: 0\n---\n";
  }
};

// "Fire1" in "Level17.txt": the fade comes in by dt per frame and the load of
// "miniboss1.txt" happens on the first frame past 2 s; the fade then starts
// from 1 and the manager is idle again once it is gone.
TEST_F(LevelSequence, RequestInLevel17LoadsMiniboss1AfterTheTwoSecondFade) {
  StartAt("Level17.txt");
  EXPECT_FLOAT_EQ(TransitionAlpha(), 0.0f);
  PressFire1();
  const int expected = FramesUntilAbove(2.0f);
  ASSERT_EQ(RunFrames(expected - 1), expected - 1);
  EXPECT_EQ(CurrentSceneFile, "Level17.txt");
  EXPECT_TRUE(Manager()->transitionRequest);
  EXPECT_NEAR(TransitionAlpha(), (expected - 1) * kFrameSeconds, 1e-4);
  RunFrames(1);
  EXPECT_EQ(CurrentSceneFile, "miniboss1.txt");
  EXPECT_EQ(Manager()->previousLevel, "Level17.txt");
  EXPECT_TRUE(Manager()->transitioning);
  EXPECT_NEAR(TransitionAlpha(), 1.0f - kFrameSeconds, 1e-5);  // the new level's screen, faded once
  EXPECT_EQ(FindObjectsByName("Player").size(), 1u);           // the kept player, not a second one
  int fadeFrames = 0;
  while (Manager()->transitioning && fadeFrames < 200) {
    RunFrames(1);
    ++fadeFrames;
  }
  EXPECT_GE(fadeFrames, 58);
  EXPECT_LE(fadeFrames, 61);
  EXPECT_FALSE(Manager()->transitionRequest);
  EXPECT_FALSE(Manager()->goOn);
  EXPECT_FLOAT_EQ(Manager()->timer, 0.0f);
  EXPECT_EQ(CurrentSceneFile, "miniboss1.txt");
}

TEST_F(LevelSequence, RequestInTheArenaLoadsTheWinLevelWhereARequestOnlyFades) {
  // The end screen takes the fade screen off at once; without it the
  // manager's own fade-out shows.
  std::string win = data.Read("Resources/Scenes/LevelWin.txt");
  const size_t screen = win.find("GameObject: EndScreen");
  ASSERT_NE(screen, std::string::npos);
  const size_t from = win.rfind("&&&", screen), to = win.find("&&&", screen);
  win.erase(from, to == std::string::npos ? std::string::npos : to - from);
  data.Write("Resources/Scenes/LevelWin.txt", win);
  StartAt("minibossArena.txt");
  PressFire1();
  EXPECT_EQ(RunUntilSceneChanges(200), FramesUntilAbove(2.0f));
  EXPECT_EQ(CurrentSceneFile, "LevelWin.txt");
  // In the last level only the fade-out runs, and nothing is asked of Fire1.
  float last = TransitionAlpha();
  EXPECT_GT(last, 0.9f);
  PressFire1();
  for (int i = 0; i < 150; ++i) {
    RunFrames(1);
    const float now = TransitionAlpha();
    if (last > 0.0f) {
      EXPECT_NEAR(now, last - kFrameSeconds, 1e-5);
    } else {
      EXPECT_EQ(now, last);  // stops once at 0 or below
    }
    last = now;
  }
  EXPECT_LE(last, 0.0f);
  EXPECT_GT(last, -kFrameSeconds);
  EXPECT_EQ(CurrentSceneFile, "LevelWin.txt");
}

// The entrance: on the door's bottom edge, on the side the door's sprite
// faces, at rest, and the door made solid.
TEST_F(LevelSequence, PlaceAtEntranceStandsTheOwnerOnTheDoorsEdgeAndMakesItSolid) {
  StartAt("Level5.txt");
  GameObject* door = DoorTagged("In");
  GameObject* player = PlayerObject();
  ASSERT_NE(door, nullptr);
  door->transform->position = Vec2(3.0f, 1.0f);
  door->transform->scale = Vec2(2.0f, 4.0f);
  player->transform->scale = Vec2(1.0f, 1.5f);
  struct Case {
    bool flipped;
    float x;
  };
  for (const Case& c : {Case{true, 4.0f}, Case{false, 2.0f}}) {
    SCOPED_TRACE(c.flipped);
    door->spriteRenderer->flipX = c.flipped;
    door->collider->m_IsTrigger = 1;
    player->rigidBody->velocity = Vec2(3.0f, -2.0f);
    Manager()->PlaceAtEntrance();
    EXPECT_FLOAT_EQ(player->transform->position.x, c.x);
    EXPECT_FLOAT_EQ(player->transform->position.y, 1.0f - 2.0f + 0.75f);
    EXPECT_EQ(player->rigidBody->velocity, Vec2(0.0f, 0.0f));
    EXPECT_EQ(door->collider->m_IsTrigger, 0);
    EXPECT_EQ(Manager()->entranceDoor.Get(), door);
  }
}

// A new level restores the player and resets the level's deaths; the door
// the player came in by plays its closing sound once the fade is nearly gone.
TEST_F(LevelSequence, ANewLevelRestoresThePlayerAndClosesTheEntranceDoor) {
  StartAt("Level5.txt");
  PlayerController* player = PlayerObject()->GetComponent<PlayerController>();
  PlayerHealth* health = player->Health();
  ASSERT_NE(health, nullptr);
  health->TakeHit();
  health->TakeHit();
  ASSERT_EQ(health->health, 1);
  player->inputLocked = true;
  player->lastCheckpoint = ObjectHandle(DoorTagged("In"));
  player->textAdvIndicator->spriteRenderer->colour[3] = 1.0f;
  DdaCounters.LevelDeaths = 4;
  PressFire1();
  ASSERT_GT(RunUntilSceneChanges(200), 0);
  EXPECT_EQ(CurrentSceneFile, "Level6.txt");
  EXPECT_EQ(health->health, 3);
  EXPECT_EQ(health->HudSprite()->frameColumn, 3);
  EXPECT_TRUE(player->lastCheckpoint.Empty());
  EXPECT_FALSE(player->inputLocked);
  EXPECT_FLOAT_EQ(player->textAdvIndicator->spriteRenderer->colour[3], 0.0f);
  EXPECT_EQ(DdaCounters.LevelDeaths, 0u);
  GameObject* entrance = Manager()->entranceDoor.Get();
  ASSERT_NE(entrance, nullptr);
  EXPECT_EQ(entrance->m_TagString, "In");
  EXPECT_EQ(entrance->collider->m_IsTrigger, 0);
  auto* logic = entrance->GetComponent<TriggerLogic>();
  int closedAt = -1;
  for (int i = 1; i <= 80 && closedAt < 0; ++i) {
    const float alphaBefore = TransitionAlpha();
    RunFrames(1);
    if (logic->Param("HasPlayedOpen") == 1.0f) {
      closedAt = i;
      EXPECT_LT(alphaBefore, 0.3f);
      EXPECT_EQ(entrance->spriteRenderer->animName, "ClosingDoor");  // the entrance's sprite is flipped
    } else {
      EXPECT_GE(alphaBefore, 0.3f);
    }
  }
  EXPECT_GT(closedAt, 0);
}

// The walk: from "Level0.txt" the player goes through every exit door in turn.
// Each door asks to go on, the next level of the list loads after the fade,
// and the dash and time slow unlock exactly in "Level3v2.txt" and "Level20.txt".
TEST_F(LevelSequence, TheDoorsWalkAllTwentyThreeLevelsInOrder) {
  StartAt("Level0.txt");
  std::vector<std::string> visited = {CurrentSceneFile};
  SkillControllerV2* skills = PlayerObject()->GetComponent<SkillControllerV2>();
  ASSERT_NE(skills, nullptr);
  const std::vector<std::string>& levels = SceneManager::LevelSequence();
  ASSERT_EQ(levels.size(), 23u);
  bool dashUnlocked = false, slowUnlocked = false;
  for (size_t i = 0; i + 1 < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    SceneManager* manager = Manager();
    for (int guard = 0; manager->transitioning && guard < 200; ++guard) RunFrames(1);
    ASSERT_FALSE(manager->transitioning);
    GameObject* exit = DoorTagged(levels[i + 1]);
    ASSERT_NE(exit, nullptr);
    const std::string keyBefore = manager->levelKey;
    PlayerObject()->transform->position = exit->transform->position;
    PlayerObject()->rigidBody->velocity = Vec2(0.0f, 0.0f);
    ASSERT_GT(RunUntilSceneChanges(200), 0);
    EXPECT_EQ(manager->previousLevel, levels[i]);
    EXPECT_EQ(manager->levelKey, levels[i + 1]);  // the door's tag
    visited.push_back(CurrentSceneFile);

    const bool dashNow = skills->Param("dashLocked") == 0.0f;
    EXPECT_EQ(dashNow, i + 1 >= 2) << "dash at " << CurrentSceneFile;
    if (dashNow && !dashUnlocked) {
      EXPECT_EQ(CurrentSceneFile, "Level3v2.txt");
      // The icon counts the charges; a full set keeps it hidden until a dash.
      EXPECT_EQ(skills->playerSkillIcon->spriteRenderer->frameColumn, skills->maxCharges);
    }
    dashUnlocked = dashNow;
    SkillController* slow = GetComponentOf<SkillController>(FindWithTag("GameController"));
    const bool slowNow = slow && slow->Param("timeSlowLocked") == 0.0f;
    EXPECT_EQ(slowNow, i + 1 >= 7) << "time slow at " << CurrentSceneFile;
    if (slowNow && !slowUnlocked) {
      EXPECT_EQ(CurrentSceneFile, "Level20.txt");
    }
    slowUnlocked = slowNow;
    // By the entrance, or on the lift that takes the player down from it.
    GameObject* lift = FindByGameObjectName("LiftMover") ? FindWithTag("LiftBase") : nullptr;
    const float standX = lift ? lift->transform->position.x : DoorTagged("In")->transform->position.x + 1.0f;
    EXPECT_LT(std::abs(PlayerObject()->transform->position.x - standX), 0.6f);
  }
  EXPECT_EQ(visited, levels);
  RunFrames(5);
  // The time-slow meter shows once unlocked, and stayed with its controller.
  HUDchargeBar* meter = GetComponentOf<HUDchargeBar>(FindWithTag("GameController"));
  ASSERT_NE(meter, nullptr);
  ASSERT_NE(meter->bar.Get(), nullptr);
  EXPECT_FLOAT_EQ(meter->bar->spriteRenderer->colour[3], 1.0f);
  EXPECT_EQ(FindObjectsByName("PlayerHealth").size(), 1u);
}

// A side trip: at 1 s the switch's scene is loaded and the camera sent to the
// gate, at 2 s the gate opens and is recorded, at 4 s the player is back.
// The manager counts plain frame time, so slow motion changes nothing.
class SideTrip : public LevelSequence, public ::testing::WithParamInterface<float> {};

TEST_P(SideTrip, LoadsOpensAndReturnsAtOneTwoAndFourSeconds) {
  // A switch in "Level5.txt" and its gate in "Level6.txt".
  data.Write("Resources/Scenes/Level5.txt",
             data.Read("Resources/Scenes/Level5.txt") + Entry("Switch", "Level6.txt", 5, 5));
  data.Write("Resources/Scenes/Level6.txt",
             data.Read("Resources/Scenes/Level6.txt") + Entry("Gate", "Gate-Level5.txt", 6, 6));
  StartAt("Level5.txt");
  GameTime.timeScale = GetParam();
  GameObject* player = PlayerObject();
  RunFrames(30);
  const Vec2 before = player->transform->position;
  SceneManager* manager = Manager();
  manager->sideTripScene = "Level6.txt";
  manager->sideTrip = true;
  const int one = FramesUntilAbove(1.0f), two = FramesUntilAbove(2.0f), four = FramesUntilAbove(4.0f);
  RunFrames(one - 1);
  EXPECT_EQ(CurrentSceneFile, "Level5.txt");
  RunFrames(1);
  EXPECT_EQ(CurrentSceneFile, "Level6.txt");
  EXPECT_EQ(manager->switches.at("Level5.txt"), "Level6.txt");
  EXPECT_FLOAT_EQ(player->rigidBody->m_GravityScale, 0.0f);
  GameObject* gate = manager->gate.Get();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_TagString, "Gate-Level5.txt");
  auto* camera = GetComponentOf<CameraBehaviourV2>(FindWithTag("CAMBOUND"));
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->snap);
  EXPECT_EQ(camera->target.Get(), gate);
  RunFrames(two - one - 1);
  EXPECT_EQ(manager->gate.Get(), gate);
  EXPECT_EQ(gate->m_IsActive, 1);
  RunFrames(1);
  EXPECT_EQ(manager->gate.Get(), nullptr);  // opened: inactive, and swept at the frame's end
  EXPECT_TRUE(camera->target.Empty());
  EXPECT_EQ(manager->gates.at("Level6.txt"), std::vector<std::string>{"Gate-Level5.txt"});
  RunFrames(four - two - 1);
  EXPECT_EQ(CurrentSceneFile, "Level6.txt");
  EXPECT_TRUE(camera->snap);
  RunFrames(1);
  EXPECT_EQ(CurrentSceneFile, "Level5.txt");
  EXPECT_FALSE(manager->sideTrip);
  EXPECT_FLOAT_EQ(manager->timer, 0.0f);
  EXPECT_FLOAT_EQ(player->rigidBody->m_GravityScale, 5.0f);
  EXPECT_NEAR(player->transform->position.x, before.x, 0.01f);
  // The used switch stays used in its level.
  RunFrames(1);
  EXPECT_TRUE(FindObjectsByGameObjectName("Switch").empty());

  // Going through the door to the gate's level keeps the gate open there.
  GameTime.timeScale = 1.0f;
  player->transform->position = DoorTagged("Level6.txt")->transform->position;
  ASSERT_GT(RunUntilSceneChanges(200), 0);
  EXPECT_EQ(manager->levelKey, "Level6.txt");
  RunFrames(1);
  EXPECT_TRUE(FindObjectsByGameObjectName("Gate").empty());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SideTrip, ::testing::Values(1.0f, 0.1f));

// A level request ("Fire1", or a door's) made before, during or after the
// visit of a side trip waits for the trip to come back: the trip loads, opens
// and returns as usual, and only then does the 2 s fade start and the next
// level load, with the player's gravity restored and the player at its
// entrance; nothing is loaded twice.
TEST_F(LevelSequence, ALevelRequestDuringASideTripWaitsForItsReturn) {
  data.Write("Resources/Scenes/Level5.txt",
             data.Read("Resources/Scenes/Level5.txt") + Entry("Switch", "Level6.txt", 5, 5));
  data.Write("Resources/Scenes/Level6.txt",
             data.Read("Resources/Scenes/Level6.txt") + Entry("Gate", "Gate-Level5.txt", 6, 6));
  const struct {
    float at;  // seconds into the trip
    bool door;
  } cases[] = {{0.5f, false}, {1.5f, false}, {3.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at << (c.door ? " door" : " Fire1"));
    StartAt("Level5.txt");
    GameObject* player = PlayerObject();
    RunFrames(30);
    const Vec2 before = player->transform->position;
    SceneManager* manager = Manager();
    manager->sideTripScene = "Level6.txt";
    manager->sideTrip = true;
    const int requestAt = FramesUntilAbove(c.at);
    std::vector<std::string> loads;
    int backAt = -1, nextAt = -1;
    for (int frame = 1; frame <= 600; ++frame) {
      if (frame == requestAt && c.door) {
        // The exit door to "Level6.txt", as its trigger answers the player.
        GameObject door;
        door.m_TagString = "Level6.txt";
        TriggerLogic logic;
        logic.owner = &door;
        logic.OnTriggerEnter(player);
        ASSERT_TRUE(manager->goOn);
      }
      if (frame == requestAt && !c.door) PressFire1();
      const std::string scene = CurrentSceneFile;
      RunFrames(1);
      if (CurrentSceneFile == scene) continue;
      loads.push_back(CurrentSceneFile);
      EXPECT_FLOAT_EQ(player->rigidBody->m_GravityScale, loads.size() == 1 ? 0.0f : 5.0f) << CurrentSceneFile;
      if (loads.size() == 2) {
        backAt = frame;
        EXPECT_FALSE(manager->sideTrip);
        EXPECT_NEAR(player->transform->position.x, before.x, 0.01f);
      }
      if (loads.size() == 3) {
        nextAt = frame;
        EXPECT_EQ(manager->previousLevel, "Level5.txt");
        EXPECT_LT(std::abs(player->transform->position.x - (DoorTagged("In")->transform->position.x + 1.0f)), 0.6f);
      }
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"Level6.txt", "Level5.txt", "Level6.txt"}));
    EXPECT_EQ(nextAt - backAt, FramesUntilAbove(2.0f));
    EXPECT_FALSE(manager->transitioning || manager->transitionRequest || manager->goOn || manager->sideTrip);
    EXPECT_FLOAT_EQ(manager->timer, 0.0f);
    // The gate the trip opened stays open in the level now reached.
    EXPECT_EQ(manager->gates.at("Level6.txt"), std::vector<std::string>{"Gate-Level5.txt"});
    EXPECT_TRUE(FindObjectsByGameObjectName("Gate").empty());
    Stop();
  }
}

TEST_F(LevelSequence, TheSwitchStartsOneSideTripToTheSceneItsTagNames) {
  StartAt("Level5.txt");
  SwitchLogic sw;
  GameObject switchObject;
  switchObject.m_TagString = "Level6.txt";
  sw.owner = &switchObject;
  GameObject other;
  other.m_TagString = "ENEMY";
  sw.OnTriggerEnter(&other);
  EXPECT_FALSE(Manager()->sideTrip);
  sw.OnTriggerEnter(PlayerObject());
  EXPECT_TRUE(Manager()->sideTrip);
  EXPECT_EQ(Manager()->sideTripScene, "Level6.txt");
  Manager()->sideTrip = false;
  sw.OnTriggerEnter(PlayerObject());
  EXPECT_FALSE(Manager()->sideTrip);  // the first entry only
}

// A request without a door (the text trigger or "Fire1") makes the new level
// its own level key; the text trigger asks only in "Level0.txt".
TEST_F(LevelSequence, TheTextTriggerOfLevel0AsksToGoOn) {
  StartAt("Level0.txt");
  GameObject* trigger = FindWithTag("TEXTTRIGGER");
  ASSERT_NE(trigger, nullptr);
  PlayerObject()->transform->position = trigger->transform->position;
  RunFrames(3);
  // Its four pages are turned with "GroundPound"; the request comes once they have run out.
  for (int page = 0; page < 4; ++page) {
    EXPECT_FALSE(Manager()->transitionRequest);
    Platform().PressAt(Platform().Frame(), Input::CodeOf("c"));
    RunFrames(3);
  }
  EXPECT_TRUE(Manager()->transitionRequest);
  ASSERT_GT(RunUntilSceneChanges(200), 0);
  EXPECT_EQ(CurrentSceneFile, "Level1v2.txt");
  EXPECT_EQ(Manager()->levelKey, "Level1v2.txt");
}

TEST_F(LevelSequence, ARequestOutsideTheSequenceDoesNothingAndSaysSo) {
  data.Write("Resources/Scenes/Sandbox.txt", data.Read("Resources/Scenes/Level5.txt"));
  StartAt("Sandbox.txt");
  EXPECT_EQ(Manager()->CurrentLevelName(), "");
  testing::internal::CaptureStdout();
  PressFire1();
  RunFrames(200);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Sandbox.txt is not in the level sequence"), std::string::npos);
  EXPECT_EQ(CurrentSceneFile, "Sandbox.txt");
  EXPECT_FALSE(Manager()->transitionRequest);
  EXPECT_FLOAT_EQ(TransitionAlpha(), 0.0f);
}

// Without a fade screen in the next level the transition ends at once
// instead of waiting for a fade that cannot come.
TEST_F(LevelSequence, ALevelWithoutTransitionScreenEndsTheTransitionAtOnce) {
  std::string level6 = data.Read("Resources/Scenes/Level6.txt");
  const size_t at = level6.find("GameObject: Transition");
  ASSERT_NE(at, std::string::npos);
  level6 = level6.substr(0, level6.rfind("&&&", at));
  data.Write("Resources/Scenes/Level6.txt", level6);
  StartAt("Level5.txt");
  PressFire1();
  ASSERT_GT(RunUntilSceneChanges(200), 0);
  EXPECT_EQ(CurrentSceneFile, "Level6.txt");
  EXPECT_FALSE(Manager()->transitioning);
  EXPECT_FALSE(Manager()->transitionRequest);
  EXPECT_EQ(Manager()->entranceDoor->GetComponent<TriggerLogic>()->Param("HasPlayedOpen"), 1.0f);
}

TEST_F(LevelSequence, AMissingFire1AxisIsReportedOnce) {
  StartAt("Level5.txt");
  Input::Axes().erase("Fire1");
  testing::internal::CaptureStdout();
  RunFrames(5);
  const std::string out = testing::internal::GetCapturedStdout();
  size_t lines = 0;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines += line.find("Fire1") != std::string::npos;
  EXPECT_EQ(lines, 1u) << out;
}

// The health HUD: a hit costs a point unless damage is off, 0 is dead, and
// at 1 or less the HUD blinks 0.4 / 1 each half second.
TEST_F(LevelSequence, PlayerHealthTakesHitsAndBlinksAtOnePoint) {
  StartAt("Level5.txt");
  PlayerHealth* health = PlayerObject()->GetComponent<PlayerController>()->Health();
  ASSERT_NE(health, nullptr);
  SpriteRenderer* hud = health->HudSprite();
  EXPECT_EQ(hud->frameColumn, 3);
  EXPECT_TRUE(health->owner->transform->isUIObj);
  health->noDamage = true;
  health->TakeHit();
  EXPECT_EQ(health->health, 3);
  health->noDamage = false;
  health->TakeHit();
  EXPECT_EQ(hud->frameColumn, 2);
  RunFrames(40);
  EXPECT_FLOAT_EQ(hud->colour[3], 1.0f);  // no blink above 1
  health->TakeHit();
  std::vector<float> alphas;
  for (int i = 0; i < 120; ++i) {
    RunFrames(1);
    alphas.push_back(hud->colour[3]);
  }
  EXPECT_FLOAT_EQ(alphas[0], 1.0f);  // the timer starts at 0: full, then a new period
  EXPECT_FLOAT_EQ(alphas[10], 0.4f);
  EXPECT_FLOAT_EQ(alphas[40], 1.0f);
  EXPECT_FLOAT_EQ(alphas[70], 0.4f);
  health->TakeHit();
  health->TakeHit();
  EXPECT_EQ(health->health, 0);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(hud->frameColumn, 0);
}

}  // namespace

namespace {

// Every level of the sequence ships with what the manager works on: the fade
// screen, a complete entrance door, the exit door to the next level, the
// camera region, the player, a checkpoint and the "GameController"; the HUD
// prefabs and door animations exist.
TEST_F(LevelSequence, EveryLevelShipsWithTheObjectsTheSequenceNeeds) {
  StartAt("Level0.txt");
  Factory& f = *FactoryInstance;
  for (const char* prefab : {"PlayerHealth", "TextAdvIndicator", "PlayerSkill", "BarBase", "Bar"}) {
    EXPECT_NE(f.GetPrefab(prefab), nullptr) << prefab;
  }
  for (const char* animation : {"ClosingDoor", "flippedClosingDoor"}) EXPECT_EQ(f.animations.count(animation), 1u);
  const std::vector<std::string>& levels = SceneManager::LevelSequence();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    f.keepNames.clear();
    ASSERT_TRUE(f.LoadScene(levels[i], false));
    GameObject* screen = FindByGameObjectName("Transition");
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->spriteRenderer, nullptr);
    GameObject* entrance = FindWithTag("In");
    ASSERT_NE(entrance, nullptr);
    EXPECT_TRUE(entrance->spriteRenderer && entrance->collider && entrance->animator && entrance->audioSource);
    EXPECT_NE(entrance->GetComponent<TriggerLogic>(), nullptr);
    EXPECT_FALSE(entrance->audioSource->clips.empty());
    if (i + 1 < levels.size()) {
      EXPECT_NE(DoorTagged(levels[i + 1]), nullptr);
    }
    // A camera region, or the room camera's four markers in a level of rooms.
    const bool rooms = FindWithTag("Left") && FindWithTag("Right") && FindWithTag("Top") && FindWithTag("Bottom");
    EXPECT_NE(GetComponentOf<CameraBehaviourV2>(FindWithTag("CAMBOUND")) != nullptr, rooms);
    EXPECT_NE(GetComponentOf<SceneManager>(FindWithTag("PLAYER")), nullptr);
    // The time-slow controller stands in every level, so a run may start anywhere.
    EXPECT_NE(GetComponentOf<SkillController>(FindWithTag("GameController")), nullptr);
    EXPECT_NE(FindWithTag("CheckPoint"), nullptr);
  }
}

}  // namespace

namespace {

// The ground probes: standing on the floor finds "TERRAIN"; in the air they
// find nothing. Entering a "CheckPoint" remembers it.
TEST_F(LevelSequence, ThePlayerIsGroundedOnTheFloorAndRemembersCheckpoints) {
  StartAt("Level5.txt");
  RunFrames(60);
  GameObject* player = PlayerObject();
  auto* controller = player->GetComponent<PlayerController>();
  EXPECT_TRUE(controller->isGrounded);
  EXPECT_NEAR(player->transform->position.y, -3.0f, 0.1f);
  player->transform->position.y = 4.0f;
  player->rigidBody->velocity = Vec2(0.0f, 0.0f);
  RunFrames(1);
  EXPECT_FALSE(controller->isGrounded);
  GameObject checkpoint;
  checkpoint.m_TagString = "CheckPoint";
  controller->OnTriggerEnter(&checkpoint);
  EXPECT_FALSE(controller->lastCheckpoint.Empty());
}

}  // namespace
