// GameObject: one object of a scene. Names, tag, layer, the active flag, its
// object number, the state the physics world keeps for it, nine cached
// pointers to its components by kind, its components by section name and its
// behaviours by name.
//
// Ownership: the components and behaviours in the two maps belong to the
// object, but only Factory::DestroyObject deletes them (a shallow Clone shares
// them). The cached pointers always point into the components map.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/component.h"

class Transform;
class RigidBody2D;
class SpriteRenderer;
class Collider2D;
class AudioSource;
class ParticleSystem;
class EventHandler;
class Animator;
class SpriteText;
class MonoBehaviour;
struct ContactEdge;
class Contact;

// The maps of an object's components (by section name) and behaviours (by
// id). Their nodes come from the block pool, and a key is looked up as it
// stands in a line, without a string made for it.
using ComponentMap =
    std::map<std::string, Component*, std::less<>, PoolAllocator<std::pair<const std::string, Component*>>>;
using BehaviourMap =
    std::map<std::string, MonoBehaviour*, std::less<>, PoolAllocator<std::pair<const std::string, MonoBehaviour*>>>;

// What the physics world keeps per body.
struct BodyState {
  ContactEdge* contactList = nullptr;  // head of the contact-edge list
  int32_t islandIndex = 0;
  uint32_t islandFlags = 0;
  float localCentreX = 0.0f, localCentreY = 0.0f;
  float angleRad = 0.0f;
  // The body's row in the world's tables (-1 for none yet); a copy of an
  // object starts with the source's, which the world sees is not its own.
  int32_t slot = -1;
};

class GameObject : public Component {
  MW_CLASS(GameObject)

 public:
  GameObject();
  // Copies every field, sharing the components and behaviours, with an empty
  // contact list; the copy gets a fresh identity for handles.
  GameObject(const GameObject& other);
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  GameObject* Clone() const override { return new GameObject(*this); }
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;

  // The deep copy: fresh clones of every component and behaviour (behaviours
  // not started, owned by the copy, with the source's float parameters).
  // Keeps the object number.
  GameObject* Instantiate() const;
  void CacheComponent(Component* component);
  // Brings the sprite and collider bounds to the transform.
  void SyncBounds();
  using Component::SyncBounds;  // the per-component form stays visible

  // Component lookup by kind, walking the components map in key order.
  template <typename T>
  T* GetComponent() const;

  // Section callbacks of the readers: attach (true) caches the component if
  // that kind is free; copy (false) assigns it into the existing one.
  using SectionCallback = std::function<bool(GameObject&, Component*, bool attach)>;
  static const std::map<std::string, SectionCallback, std::less<>>& SectionTable();
  // The section headers and their callbacks are registered once by app,
  // which knows every component type.
  static void RegisterSection(const std::string& header, SectionCallback callback);
  static void ClearSections();

  uint64_t Uid() const { return uid_; }

  // --- fields, in the order the object keeps them ---
  BodyState body;
  bool keepAcrossScenes = false;
  int64_t objectNumber = 0;
  int32_t m_ObjectHideFlags = 0;
  int32_t m_Layer = 0;
  std::string m_Name;
  std::string gameObjectName;
  std::string m_TagString;
  int32_t m_IsActive = 0;
  bool enabled = true;
  // The Factory's sweep: 1 while the object waits for its turn, 2 once it is
  // out of play, until the sweep takes it off the live list; never copied.
  uint8_t sweepMark = 0;

  SpriteRenderer* spriteRenderer = nullptr;
  Collider2D* collider = nullptr;
  Transform* transform = nullptr;
  RigidBody2D* rigidBody = nullptr;
  AudioSource* audioSource = nullptr;
  ParticleSystem* particleSystem = nullptr;
  SpriteText* spriteText = nullptr;
  EventHandler* eventHandler = nullptr;
  Animator* animator = nullptr;

  ComponentMap components;
  BehaviourMap behaviours;

  void ClearCachedPointers();

 private:
  uint64_t uid_;
};

// Free-function forms of the lookup, null-safe on the object.
template <typename T>
T* GetComponentOf(const GameObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

template <typename T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
    for (const auto& entry : behaviours) {
      if (auto* found = dynamic_cast<T*>(entry.second)) return found;
    }
  } else {
    for (const auto& entry : components) {
      if (auto* found = dynamic_cast<T*>(entry.second)) return found;
    }
  }
  return nullptr;
}
