// Shared by the platform and drone course tests: the real game on a data
// copy that also holds a test hero prefab ("Hero", tagged "PLAYER", a
// dynamic box under gravity with a PlayerController and a SkillControllerV2),
// with the start scene's objects cleared so each test lays out its own.
#pragma once

#include <string>

#include "core/factory.h"
#include "core/handle.h"
#include "core/transform.h"
#include "physics/rigid_body.h"
#include "support/game_fixture.h"

namespace gameplay_test {

inline const char* kHeroPrefab =
    "Prefab:\n---\nGameObject:\nm_Name: Hero\ngameObjectName: Hero\nm_TagString: PLAYER\nm_IsActive: 1\n"
    "---\nTransform:\nm_LocalPosition: {x: 0, y: 0}\nm_LocalScale: {x: 1, y: 1}\n"
    "---\nRigidbody2D:\nm_BodyType: 0\nm_Mass: 1\nm_GravityScale: 1\n"
    "---\nBoxCollider2D:\nm_IsTrigger: 0\nm_Size: {x: 1, y: 1}\n"
    "---\nSpriteRenderer:\nm_Sprite: {fileID: 0, guid: knightspritesheet.dds, type: 0}\n"
    "---\nParticleSystem:\ntexture: SmokeParticle.png\nmaxParticles: 10\n"
    "---\nMonoBehaviour:\nHero| PlayerController:\n"
    "---\nMonoBehaviour:\nHero| SkillControllerV2:\n";

class LevelObjectGame : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    data.Write("Resources/Prefabs/Hero.PREFAB", kHeroPrefab);
    ASSERT_EQ(Start(), 0);
    FactoryInstance->DestroyAllObjects();
  }

  // An instance of a shipped prefab at `at`.
  GameObject* Place(const std::string& prefab, Vec2 at) {
    GameObject* object = FactoryInstance->Instantiate(prefab);
    object->transform->position = at;
    object->SyncBounds();
    return object;
  }

  // Puts an object somewhere at rest.
  static void Teleport(GameObject* object, Vec2 at) {
    object->transform->position = at;
    if (object->rigidBody) object->rigidBody->velocity = Vec2(0, 0);
    object->SyncBounds();
  }

  static size_t Count(const std::string& name) { return FindObjectsByName(name).size(); }
};

}  // namespace gameplay_test
