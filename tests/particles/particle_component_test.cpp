// The "ParticleSystem:" and "SpriteText:" kinds in the running program: the
// store makes them from their prototypes and keeps the effect's owner.
#include <gtest/gtest.h>

#include "core/factory.h"
#include "core/prefab.h"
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
  // AddComponentToObject takes a position in liveObjects, not a pointer. The object just created
  // stands at the end, so its index is size - 1.
  const size_t index = factory.liveObjects.size() - 1;
  factory.AddComponentToObject(index, "ParticleSystem:");
  factory.AddComponentToObject(index, "SpriteText:");
  ASSERT_TRUE(object->particleSystem);
  ASSERT_TRUE(object->spriteText);
  EXPECT_EQ(object->particleSystem->owner.Get(), object);
  // The prototype store is keyed with the trailing colon, the object's own component map without
  // it.
  EXPECT_EQ(object->components.count("ParticleSystem"), 1u);

  object->particleSystem->AddEmitter();
  object->particleSystem->AddGenerator("ParticleEmitter0", "BoxPosGen");
  object->particleSystem->AddUpdater("EulerUpdater");
  object->transform->position = Vec2(4, -2);
  // InstantiateCopy must give the copied effect the new object as owner. The source stands at (4,
  // -2) and the copy is moved to (-7, 1) below, so the box origin tells which of the two was
  // followed.
  GameObject* copy = factory.InstantiateCopy(*object);
  ASSERT_TRUE(copy->particleSystem);
  ASSERT_NE(copy->particleSystem, object->particleSystem);
  EXPECT_EQ(copy->particleSystem->owner.Get(), copy);
  copy->transform->position = Vec2(-7, 1);
  // The qualified name runs KorvoPS's own Update, with no virtual dispatch to an override in a
  // derived class.
  copy->particleSystem->KorvoPS::Update();
  auto& box = static_cast<particles::generators::BoxPosGen&>(
      *copy->particleSystem->FindGenerator("ParticleEmitter0", "BoxPosGen"));
  EXPECT_EQ(box.m_origin.x, -7.0f);
  EXPECT_EQ(box.m_origin.y, 1.0f);
  EXPECT_GT(copy->particleSystem->particleSystem->NumAliveParticles(), 0u);
  // The source effect was not updated, so live particles here would mean that both effects share
  // one particle system.
  EXPECT_EQ(object->particleSystem->particleSystem->NumAliveParticles(), 0u);
}

namespace {
// A position-following emitter, as the effect prefabs carry.
ParticleSystem* FollowingEffect(const Factory& factory) {
  // Clone hands back a raw pointer that the caller must place somewhere; the test below puts it in
  // the prefab's component map.
  auto* effect = static_cast<ParticleSystem*>(factory.componentPrototypes.at("ParticleSystem:")->Clone());
  effect->AddEmitter();
  effect->AddGenerator("ParticleEmitter0", "BoxPosGen");
  effect->AddGenerator("ParticleEmitter0", "BasicTimeGen");
  return effect;
}
// Reads the x that KorvoPS::Update took from the owner. The effect must have a BoxPosGen on
// ParticleEmitter0, since the result of the find is dereferenced unchecked.
float OriginX(const ParticleSystem& effect) {
  return static_cast<particles::generators::BoxPosGen&>(*effect.FindGenerator("ParticleEmitter0", "BoxPosGen"))
      .m_origin.x;
}
}  // namespace

TEST_F(ParticleComponentTest, EveryEffectOfAnObjectFollowsItAfterInstantiationAndCopy) {
  ASSERT_EQ(Start(), 0);
  Factory& factory = *FactoryInstance;
  // A prefab with a second effect beside the cached one (only one of a kind
  // is cached; the other lives in the component map alone).
  auto prefab = std::make_shared<Prefab>();
  prefab->root = new GameObject();
  prefab->root->m_Name = "TwoEffects";
  prefab->root->m_IsActive = 1;
  prefab->components["GameObject"] = prefab->root;
  prefab->components["Transform"] = factory.componentPrototypes.at("Transform:")->Clone();
  prefab->components["ParticleSystem"] = FollowingEffect(factory);
  // A map holds one entry per key, so the second effect needs a key of its own.
  prefab->components["ParticleSystemTrail"] = FollowingEffect(factory);
  factory.prefabs["TwoEffects"] = prefab;

  GameObject* object = factory.Instantiate("TwoEffects");
  // The copy is made from a live object and not from the prefab, so both ways of making an object
  // are covered.
  GameObject* copy = factory.InstantiateCopy(*object);
  for (GameObject* o : {object, copy}) {
    // Each object gets a different x, 3 and -6, so an effect bound to the wrong one shows.
    o->transform->position = Vec2(o == object ? 3.0f : -6.0f, 0.0f);
    int effects = 0;
    for (const char* key : {"ParticleSystem", "ParticleSystemTrail"}) {
      auto* effect = static_cast<ParticleSystem*>(o->components.at(key));
      EXPECT_EQ(effect->owner.Get(), o) << key;
      effect->KorvoPS::Update();
      EXPECT_EQ(OriginX(*effect), o->transform->position.x) << key;
      // Adds 1 when this effect is the one cached on the object. A sum of 0 would mean that the
      // cache points at neither.
      effects += effect == o->particleSystem;
    }
    EXPECT_EQ(effects, 1);  // one of the two is the cached effect
  }
}

TEST_F(ParticleComponentTest, EffectCopiedOffAnObjectStopsFollowingOnceTheObjectIsGone) {
  ASSERT_EQ(Start(), 0);
  Factory& factory = *FactoryInstance;
  GameObject* object = factory.CreateEmptyObject();
  factory.AddComponentToObject(factory.liveObjects.size() - 1, "ParticleSystem:");
  ParticleSystem& effect = *object->particleSystem;
  effect.AddEmitter();
  effect.AddGenerator("ParticleEmitter0", "BoxPosGen");
  object->transform->position = Vec2(2, 0);
  // Unlike InstantiateCopy, a bare Clone keeps the source's owner, as the origin of 2 below shows.
  // No object holds this copy, so the unique_ptr must free it.
  std::unique_ptr<ParticleSystem> kept(effect.Clone());
  kept->KorvoPS::Update();
  EXPECT_EQ(OriginX(*kept), 2.0f);

  factory.DestroyObject(object);  // the copy's owner is freed
  // The handle resolves to null once its object is gone, where a plain pointer would dangle.
  EXPECT_EQ(kept->owner.Get(), nullptr);
  kept->KorvoPS::Update();  // follows nothing, reads nothing freed
  // With no owner the origin is left at the last position followed, not reset to 0.
  EXPECT_EQ(OriginX(*kept), 2.0f);
}
