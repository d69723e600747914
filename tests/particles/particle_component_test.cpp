// The "ParticleSystem:" and "SpriteText:" kinds in the running program: the
// store makes them from their prototypes and keeps the effect's owner.
#include <gtest/gtest.h>

#include "core/factory.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "render/sprite_text.h"
#include "support/game_fixture.h"

using testing_support::GameFixture;

class ParticleComponentTest : public GameFixture {};

TEST_F(ParticleComponentTest, AddedAndCopiedEffectsFollowTheirOwnObject) {
  ASSERT_EQ(Start(), 0);
  Factory& factory = *FactoryInstance;
  ASSERT_TRUE(factory.componentPrototypes.count("ParticleSystem:"));
  ASSERT_TRUE(factory.componentPrototypes.count("SpriteText:"));

  GameObject* object = factory.CreateEmptyObject();
  const size_t index = factory.liveObjects.size() - 1;
  factory.AddComponentToObject(index, "ParticleSystem:");
  factory.AddComponentToObject(index, "SpriteText:");
  ASSERT_TRUE(object->particleSystem);
  ASSERT_TRUE(object->spriteText);
  EXPECT_EQ(object->particleSystem->owner, object);
  EXPECT_EQ(object->components.count("ParticleSystem"), 1u);

  object->particleSystem->AddEmitter();
  object->particleSystem->AddGenerator("ParticleEmitter0", "BoxPosGen");
  object->particleSystem->AddUpdater("EulerUpdater");
  object->transform->position = Vec2(4, -2);
  GameObject* copy = factory.InstantiateCopy(*object);
  ASSERT_TRUE(copy->particleSystem);
  ASSERT_NE(copy->particleSystem, object->particleSystem);
  EXPECT_EQ(copy->particleSystem->owner, copy);
  copy->transform->position = Vec2(-7, 1);
  copy->particleSystem->KorvoPS::Update();
  auto& box = static_cast<particles::generators::BoxPosGen&>(
      *copy->particleSystem->FindGenerator("ParticleEmitter0", "BoxPosGen"));
  EXPECT_EQ(box.m_origin.x, -7.0f);
  EXPECT_EQ(box.m_origin.y, 1.0f);
  EXPECT_GT(copy->particleSystem->particleSystem->NumAliveParticles(), 0u);
  EXPECT_EQ(object->particleSystem->particleSystem->NumAliveParticles(), 0u);
}
