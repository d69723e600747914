// Component: the root of the object model. Every component (Transform,
// SpriteRenderer, RigidBody2D, the colliders, Animator, AudioSource,
// ParticleSystem, SpriteText, EventHandler), every behaviour and GameObject
// itself derive from it.
//
// Class names that reach files and messages come from an explicit name per
// type (MW_CLASS), never from RTTI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "core/block_pool.h"
#include "core/text_out.h"

class GameObject;

class Component {
 public:
  virtual ~Component() = default;

  // Components, behaviours and objects live in the block pool (the delete of
  // a kind hands back the size of that kind).
  static void* operator new(std::size_t bytes) { return pool::Allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { pool::Release(block, bytes); }

  // A new heap copy (a deep copy for components; GameObject's is shallow).
  virtual Component* Clone() const = 0;
  // Writes the component's text block.
  virtual void Serialize(std::ostream& out) const = 0;
  // The same block appended to a text: the kinds a scene holds by the
  // thousand write here directly (their Serialize goes through it, so both
  // give one text); any other kind goes through its Serialize.
  virtual void Write(TextOut& out) const;
  // One key line of the component's block: key is ParseKey of the line.
  // Both are views into the line the reader holds, valid for the call.
  virtual void Deserialize(std::string_view key, std::string_view line) {}
  // The block readers hand every line of the component's block here, then
  // call EndBlock at the block's end. Kinds whose blocks hold records of
  // their own (the audio source's clips) take the lines themselves.
  virtual void ReadBlockLine(std::string_view line);
  virtual void EndBlock() {}

  virtual const char* ClassName() const = 0;

  // The object's cached pointer of this component's kind. Components that
  // have one of the nine cached kinds override all three.
  virtual Component* CachedIn(const GameObject& object) const { return nullptr; }
  virtual void CacheInto(GameObject& object) {}
  virtual void UncacheFrom(GameObject& object) {}
  // Copy mode of the scene reader: assign this component's values into
  // `target`, a component of the same kind. False when the kinds differ.
  virtual bool AssignTo(Component& target) const { return false; }
  // True for a kind whose scene block the reader may read straight into the
  // object's own component, once the prototype has been assigned over it:
  // the kind's copy mode takes every field (AssignTo is the whole
  // assignment), copying and assigning agree, and its lines depend on
  // nothing but the component. The result is then the one of a temporary
  // read and assigned, without the temporary. Such a kind must be registered
  // with a section callback whose copy mode is AssignTo.
  virtual bool ReadsInPlace() const { return false; }

  // Brings bounds kept by the component to the owner's transform (sprites
  // and colliders); called only for the object's cached components.
  virtual void SyncBounds(GameObject& owner) {}
  // Called on each fresh clone a deep copy puts on `owner` (the particle
  // system and the text keep their owner).
  virtual void SetOwnerObject(GameObject* owner) {}
  // Takes the texture id of the component's texture name from the table
  // (0 when the name is not there): sprites and particle effects.
  virtual void BindTextures(const std::map<std::string, int32_t>& textureIds) {}
};

// Declares the explicit class name of a component or behaviour type.
#define MW_CLASS(Name)                                          \
 public:                                                        \
  static constexpr const char* kClassName = #Name;              \
  const char* ClassName() const override { return kClassName; }

// Declares the cache hooks of a component kind held in GameObject::field.
#define MW_CACHED_AS(field)                                                    \
 public:                                                                       \
  Component* CachedIn(const GameObject& o) const override { return o.field; } \
  void CacheInto(GameObject& o) override { o.field = this; }                   \
  void UncacheFrom(GameObject& o) override {                                   \
    if (o.field == this) o.field = nullptr;                                    \
  }

// Serialize of a kind that writes through Write: the block put together as
// one text, then handed to the stream.
void WriteThrough(const Component& component, std::ostream& out);
