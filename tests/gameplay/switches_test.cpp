// Light gates and their switches, secret areas, doors and side-trip switches
// in the switches' arena, and the scene order they rely on in every shipped
// scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "arena_support.h"
#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/log_window.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/level/switches/door_trigger.h"
#include "gameplay/level/switches/level_switch.h"
#include "gameplay/level/switches/secrets_tiles.h"
#include "gameplay/level/switches/secrets_unlocker.h"
#include "gameplay/level/switches/zone_unlockables.h"
#include "gameplay/level/switches/zone_unlocker.h"
#include "gameplay/player/player_controller.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace arena_test {
namespace {

constexpr int kRightKey = 'D';

class SwitchGame : public ArenaGame {
 protected:
  void SetUp() override { Open("SwitchArena.txt"); }
  static std::vector<GameObject*> Gates() { return FindObjectsByName("LightGate"); }
  static GameObject* GateOf(float colour) {
    for (GameObject* g : Gates()) {
      if (Of<ZoneUnlockables>(g)->Param("Tag") == colour) return g;
    }
    return nullptr;
  }
  static GameObject* SwitchOf(float colour) {
    for (GameObject* s : FindObjectsByName("LightSwitch")) {
      if (Of<ZoneUnlocker>(s)->Param("Unlock") == colour) return s;
    }
    return nullptr;
  }
  // One of the player's attacks at the switch.
  void Strike(GameObject* target) {
    Place("PlayerHitBox", target->transform->position);
    RunFrames(2);
  }
  static bool IsOpen(GameObject* gate) { return gate->collider->m_IsTrigger != 0; }
};

// A switch opens the started gates of its colour and no other; a gate that
// starts after the switch is not among them; a colour other than 1 to 3
// shows no coloured image but still opens.
TEST_F(SwitchGame, ASwitchOpensTheGatesOfItsColourOnly) {
  GameObject* odd = Place("LightGate", Vec2(-10, 2));
  Of<ZoneUnlockables>(odd)->SetParameter("Tag", 4);
  GameObject* oddSwitch = Place("LightSwitch", Vec2(-12, -3));
  Of<ZoneUnlocker>(oddSwitch)->SetParameter("Unlock", 4);
  RunFrames(1);
  const char* closed[4] = {"lightgateongreen.dds", "lightgateonblue.dds", "lightgateonred.dds"};
  const char* ready[4] = {"switchgreenon.dds", "switchblueon.dds", "switchredon.dds"};
  for (int colour = 1; colour <= 3; ++colour) {
    EXPECT_EQ(GateOf(colour)->spriteRenderer->spriteFile, closed[colour - 1]);
    EXPECT_EQ(SwitchOf(colour)->spriteRenderer->spriteFile, ready[colour - 1]);
    EXPECT_FALSE(IsOpen(GateOf(colour)));
  }
  EXPECT_EQ(odd->spriteRenderer->spriteFile, "lightgateongreen.dds");  // the prefab's image, untouched
  // A blue gate that starts after the blue switch.
  GameObject* late = Place("LightGate", Vec2(20, 2));
  Of<ZoneUnlockables>(late)->SetParameter("Tag", 2);
  RunFrames(1);

  Strike(SwitchOf(2));
  EXPECT_TRUE(IsOpen(GateOf(2)));
  EXPECT_EQ(GateOf(2)->spriteRenderer->spriteFile, "lightgateoff.dds");
  EXPECT_EQ(SwitchOf(2)->spriteRenderer->spriteFile, "switchoff.dds");
  EXPECT_FALSE(IsOpen(GateOf(1)));
  EXPECT_FALSE(IsOpen(GateOf(3)));
  EXPECT_FALSE(IsOpen(late));
  EXPECT_EQ(late->spriteRenderer->spriteFile, "lightgateonblue.dds");
  // Struck again: the same.
  Strike(SwitchOf(2));
  EXPECT_FALSE(IsOpen(late));
  // An enemy's attack does not work a switch.
  Place("AITurretProjectileHitBox", SwitchOf(1)->transform->position);
  RunFrames(2);
  EXPECT_FALSE(IsOpen(GateOf(1)));
  Strike(oddSwitch);
  EXPECT_TRUE(IsOpen(odd));
  EXPECT_EQ(odd->spriteRenderer->spriteFile, "lightgateoff.dds");
  EXPECT_EQ(LogWindow::Instance().Text().find("No sprite"), std::string::npos) << LogWindow::Instance().Text();
}

// Walking right, the player stops at the closed green gate and walks through
// it once a slam by its switch has opened it.
TEST_F(SwitchGame, ThePlayerPassesTheGateOnceItsSwitchIsStruck) {
  GameObject* player = PlayerObject();
  GameObject* gate = GateOf(1);
  RunFrames(1);
  Teleport(player, Vec2(3.5f, -3));
  Platform().PressAt(Platform().Frame(), kRightKey, 60);
  RunFrames(60);
  EXPECT_LT(player->transform->position.x, gate->transform->position.x - 0.9f);
  // A slam beside the switch: its landing's hit box strikes it.
  Teleport(player, SwitchOf(1)->transform->position + Vec2(0, 3));
  Platform().PressAt(Platform().Frame(), 'C');
  RunFrames(60);
  ASSERT_TRUE(IsOpen(gate));
  Teleport(player, Vec2(3.5f, -3));
  Platform().PressAt(Platform().Frame(), kRightKey, 60);
  RunFrames(60);
  EXPECT_GT(player->transform->position.x, gate->transform->position.x + 1.0f);
}

// While the player is inside a secret area its cover tiles are see-through
// (alpha 0.2); leaving makes them opaque again. Tiles of another area stay.
TEST_F(SwitchGame, SecretTilesShowWhileThePlayerIsInside) {
  GameObject* other = Place("SecretTile", Vec2(-4, 4));
  Of<SecretsTiles>(other)->SetParameter("Tag", 2);
  GameObject* area = One("SecretArea");
  RunFrames(1);
  const auto tiles = FindObjectsByName("SecretTile");
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(Of<SecretsUnlocker>(area)->tiles.size(), 3u);
  for (GameObject* t : tiles) EXPECT_EQ(t->spriteRenderer->frameCount, 4);
  Teleport(PlayerObject(), area->transform->position);
  RunFrames(2);
  for (GameObject* t : tiles) {
    EXPECT_EQ(t->spriteRenderer->colour[3], t == other ? 1.0f : 0.2f);
    EXPECT_EQ(Of<SecretsTiles>(t)->revealed, t != other);
  }
  Teleport(PlayerObject(), Vec2(-20, -3));
  RunFrames(2);
  for (GameObject* t : tiles) {
    EXPECT_EQ(t->spriteRenderer->colour[3], 1.0f);
    EXPECT_FALSE(Of<SecretsTiles>(t)->revealed);
  }
}

// Doors by tag: "Door" opens (sound, animation, once) and hands over; "In" is
// drawn shut and never opens nor hands over; any other tag hands over
// without opening. Leaving any door's zone locks the player's input.
TEST_F(SwitchGame, DoorsByTag) {
  GameObject* onward = Place("Door", Vec2(0, 6));
  onward->m_TagString = "Level6.txt";
  GameObject* flipped = Place("Door", Vec2(8, 6));
  flipped->m_TagString = "Door";
  flipped->spriteRenderer->flipX = true;
  GameObject* exit = nullptr;
  GameObject* entrance = FindWithTag("In");
  for (GameObject* door : FindObjectsWithTag("Door")) {
    if (door != flipped) exit = door;
  }
  RunFrames(1);
  GameObject* player = PlayerObject();
  auto* manager = Of<SceneManager>(player);
  auto* controller = Of<PlayerController>(player);
  const struct {
    GameObject* door;
    const char* image;
    const char* animation;  // played on opening, or none
    bool handsOver;
  } cases[] = {{exit, "TransitDoorAlt.dds", "TransitDoor", true},
               {flipped, "TransitDoorAlt.dds", "flippedTransitDoor", true},
               {entrance, "TransitDoorClose.dds", nullptr, false},
               {onward, "TransitDoor.dds", nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.door->m_TagString);
    EXPECT_EQ(c.door->spriteRenderer->spriteFile, c.image);
    manager->goOn = false;
    manager->levelKey = "SwitchArena.txt";
    controller->inputLocked = false;
    c.door->collider->m_IsTrigger = 1;  // the entrance is made solid by nothing here
    Teleport(player, c.door->transform->position);
    player->rigidBody->m_GravityScale = 0;
    RunFrames(1);  // the sequence, outside its levels, drops a request on its next update
    auto* logic = Of<TriggerLogic>(c.door);
    EXPECT_EQ(logic->opened, c.animation != nullptr);
    EXPECT_EQ(c.door->spriteRenderer->animName, c.animation ? c.animation : "");
    if (c.animation) EXPECT_TRUE(SoundSystemInstance->Mixer().IsPlaying(c.door->audioSource->lastEffectChannel));
    EXPECT_EQ(manager->goOn, c.handsOver);
    EXPECT_EQ(manager->levelKey, c.handsOver ? c.door->m_TagString : "SwitchArena.txt");
    if (c.handsOver) EXPECT_EQ(manager->previousLevel, "SwitchArena.txt");
    Teleport(player, Vec2(-20, 10));
    RunFrames(2);
    EXPECT_TRUE(controller->inputLocked);
    manager->goOn = false;
  }
  player->rigidBody->m_GravityScale = 5;
  controller->inputLocked = false;
  // An object tagged "PLAYER" but not named "Player" opens a door without a hand-over.
  GameObject* stand = Place("Door", Vec2(-8, 6));
  stand->m_TagString = "Door";
  RunFrames(1);
  GameObject ghost;
  ghost.m_TagString = "PLAYER";
  ghost.m_Name = "Ghost";
  Of<TriggerLogic>(stand)->OnTriggerEnter(&ghost);
  EXPECT_TRUE(Of<TriggerLogic>(stand)->opened);
  EXPECT_FALSE(manager->goOn);
}

// A player without a level sequence: the door says so once and hands nothing over.
TEST_F(SwitchGame, WithoutASceneManagerTheDoorSaysSoOnce) {
  RunFrames(1);
  GameObject* player = PlayerObject();
  auto& live = FactoryInstance->liveObjects;
  FactoryInstance->RemoveBehaviourFromObject(std::find(live.begin(), live.end(), player) - live.begin(), "SceneManager");
  ASSERT_EQ(Of<SceneManager>(player), nullptr);
  LogWindow::Instance().Clear();
  GameObject* exit = FindWithTag("Door");
  for (int i = 0; i < 2; ++i) Of<TriggerLogic>(exit)->OnTriggerEnter(player);
  const std::string log = LogWindow::Instance().Text();
  EXPECT_NE(log.find("no SceneManager"), std::string::npos) << log;
  EXPECT_EQ(log.find("no SceneManager"), log.rfind("no SceneManager")) << log;
}

// A side-trip switch asks for one side trip to the scene its tag names, the
// first time the player enters it; its flag is printed when it changes.
TEST_F(SwitchGame, ASideTripSwitchFiresOnceAndSaysItsFlagWhenItChanges) {
  GameObject* sw = Place("LightSwitch", Vec2(-14, -3));
  sw->gameObjectName = "Switch";
  sw->m_TagString = "Level6.txt";
  auto& live = FactoryInstance->liveObjects;
  FactoryInstance->RemoveBehaviourFromObject(live.size() - 1, "ZoneUnlocker");
  FactoryInstance->AddBehaviourToObject(live.size() - 1, "SwitchLogic");
  testing::internal::CaptureStdout();
  RunFrames(30);
  GameObject* player = PlayerObject();
  auto* manager = Of<SceneManager>(player);
  Teleport(player, sw->transform->position);
  RunFrames(2);
  EXPECT_TRUE(manager->sideTrip);
  EXPECT_EQ(manager->sideTripScene, "Level6.txt");
  manager->sideTrip = false;  // no trip in this test
  Teleport(player, Vec2(-20, -3));
  RunFrames(5);
  Teleport(player, sw->transform->position);
  RunFrames(30);
  EXPECT_FALSE(manager->sideTrip);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("0\n"), std::string::npos);
  EXPECT_EQ(out.find("0\n"), out.rfind("0\n")) << out;
  EXPECT_EQ(out.find("1\n"), out.rfind("1\n")) << out;
  EXPECT_NE(out.find("1\n"), std::string::npos) << out;
}

// Gates and secret tiles start before the switches and volumes that look
// them up, in every shipped scene.
TEST_F(SwitchGame, EveryShippedSceneHasItsGatesAndTilesFirst) {
  int scenesWithBoth = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path("Resources/Scenes"))) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() || entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(name);
    FactoryInstance->keepNames.clear();
    ASSERT_TRUE(FactoryInstance->LoadScene(name, false));
    bool switchSeen = false, unlockerSeen = false, gateSeen = false;
    for (GameObject* o : FactoryInstance->liveObjects) {
      if (o->GetComponent<ZoneUnlocker>()) switchSeen = true;
      if (o->GetComponent<SecretsUnlocker>()) unlockerSeen = true;
      if (o->m_TagString == "ZoneUnlockables") {
        EXPECT_FALSE(switchSeen) << o->m_Name;
        gateSeen = true;
      }
      if (o->m_TagString == "SecretsTiles") EXPECT_FALSE(unlockerSeen) << o->m_Name;
    }
    scenesWithBoth += gateSeen && switchSeen;
  }
  EXPECT_GE(scenesWithBoth, 2);  // the arena and "Level8.txt"
}

}  // namespace
}  // namespace arena_test
