// The lever hall's side trip: touching its lever shows the gatehouse for a
// moment and comes back, the lever stays thrown, and when the player walks
// into the gatehouse by the door its portcullis is open.
#include <gtest/gtest.h>

#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "gameplay/level/scene_manager.h"
#include "support/game_fixture.h"

namespace {

class SideTrip : public testing_support::GameFixture {
 protected:
  static GameObject* Hero() { return FindWithTag("PLAYER"); }
  static GameObject* Named(const std::string& name) {
    for (GameObject* object : FactoryInstance->liveObjects) {
      if (object->m_Name == name) return object;
    }
    return nullptr;
  }
  // Present and active (an object switched off is swept away).
  static bool Standing(const std::string& name) {
    GameObject* object = Named(name);
    return object && object->m_IsActive != 0;
  }
  void MoveHeroTo(GameObject* target) {
    Hero()->transform->position = target->transform->position;
    Hero()->SyncBounds();
  }
};

TEST_F(SideTrip, TheLeverOpensTheGatehousePortcullis) {
  ASSERT_EQ(StartIn("Level12.txt"), 0);
  RunFrames(150);  // the fade-in ends
  GameObject* lever = Named("Lever");
  ASSERT_NE(lever, nullptr);
  ASSERT_EQ(lever->m_TagString, "Level13.txt");
  MoveHeroTo(lever);
  RunFrames(3);
  SceneManager* manager = GetComponentOf<SceneManager>(Hero());
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->sideTrip);

  // Over there the camera is on the portcullis, which rises.
  bool sawGatehouse = false;
  for (int i = 0; i < 400 && manager->sideTrip; ++i) {
    RunFrames(1);
    sawGatehouse = sawGatehouse || CurrentSceneFile == "Level13.txt";
  }
  EXPECT_TRUE(sawGatehouse);
  EXPECT_FALSE(manager->sideTrip);
  ASSERT_EQ(CurrentSceneFile, "Level12.txt");
  RunFrames(2);
  EXPECT_FALSE(Standing("Lever"));  // used: it starts no second trip

  // By the door into the gatehouse: the way through the wall is open.
  GameObject* exit = nullptr;
  for (GameObject* object : FactoryInstance->liveObjects) {
    if (object->gameObjectName == "Door" && object->m_TagString == "Level13.txt") exit = object;
  }
  ASSERT_NE(exit, nullptr);
  MoveHeroTo(exit);
  for (int i = 0; i < 400 && CurrentSceneFile != "Level13.txt"; ++i) RunFrames(1);
  ASSERT_EQ(CurrentSceneFile, "Level13.txt");
  RunFrames(2);
  EXPECT_FALSE(Standing("Portcullis"));
}

}  // namespace
