#include "core/factory.h"

#include <algorithm>
#include <cstring>

#include "core/error_log.h"
#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "platform/platform.h"

Factory* FactoryInstance = nullptr;

LoadUnloadData::~LoadUnloadData() {
  // The copy is a deep copy owned by the record: its components and
  // behaviours go with it.
  if (!copy) return;
  for (auto& [id, behaviour] : copy->behaviours) delete behaviour;
  for (auto& [key, component] : copy->components) delete component;
  delete copy;
}

Prefab::~Prefab() {
  for (auto& [id, behaviour] : behaviours) delete behaviour;
  for (auto& [key, component] : components) delete component;  // the root is components["GameObject"]
  if (root && components.find("GameObject") == components.end()) delete root;
}

Factory::Factory() = default;

Factory::~Factory() {
  DestroyAllObjects();
  FreeRetiredObjects();
  for (auto& [header, prototype] : componentPrototypes) delete prototype;
  for (auto& [name, animation] : animations) delete animation;
  for (auto& [name, prototype] : behaviourPrototypes) delete prototype;
}

void Factory::Track(GameObject* object) {
  liveObjects.push_back(object);
  byUid_.Insert(object->Uid(), object);
}

void Factory::Untrack(GameObject* object) {
  byUid_.Erase(object->Uid());
  auto it = std::find(liveObjects.begin(), liveObjects.end(), object);
  if (it != liveObjects.end()) liveObjects.erase(it);
  ++generation;
}

GameObject* Factory::FindByUid(uint64_t uid) const {
  return byUid_.Find(uid);
}

void Factory::RegisterComponentPrototype(const std::string& header, Component* prototype) {
  auto it = componentPrototypes.find(header);
  if (it != componentPrototypes.end()) {
    delete it->second;
    it->second = prototype;
  } else {
    componentPrototypes[header] = prototype;
  }
}

bool Factory::RegisterBehaviour(const std::string& name, MonoBehaviour* prototype) {
  if (behaviourPrototypes.count(name)) {
    delete prototype;
    return false;
  }
  behaviourPrototypes[name] = prototype;
  return true;
}

namespace {
// Fills the cached pointers of a fresh instance from its component map by key,
// in the instantiation order: each only when the entry holds that class.
void CacheByKey(GameObject& object, const std::string& key, const char* className) {
  auto it = object.components.find(key);
  if (it == object.components.end()) return;
  if (std::strcmp(it->second->ClassName(), className) != 0) return;
  if (it->second->CachedIn(object) != nullptr) return;  // the circle collider wins over the box
  it->second->CacheInto(object);
}
}  // namespace

GameObject* Factory::Instantiate(const std::string& prefabName) {
  auto found = prefabs.find(prefabName);
  if (found == prefabs.end()) {
    const std::string text = "Prefab -" + prefabName + "- not found, wrong name? Crashing...";
    if (reportedMissingPrefabs_.insert(prefabName).second && platform::Installed()) {
      platform::Current().MessageBox("Error", text);
    }
    throw ErrorLog("Factory", 1, text);
  }
  std::shared_ptr<Prefab> prefab = found->second;
  GameObject* object = prefab->root->Clone();
  object->objectNumber = objectCounter;
  object->behaviours.clear();
  object->components.clear();
  object->ClearCachedPointers();
  for (const auto& [id, behaviour] : prefab->behaviours) object->behaviours[id] = behaviour->Clone();
  for (const auto& [key, component] : prefab->components) object->components[key] = component->Clone();
  // The keys are made once: a lookup by a literal would build a string each time.
  static const std::string kSprite = "SpriteRenderer", kBody = "Rigidbody2D", kTransform = "Transform",
                           kCircle = "CircleCollider2D", kParticles = "ParticleSystem", kText = "SpriteText",
                           kBox = "BoxCollider2D", kAudio = "AudioSource", kAnimator = "Animator",
                           kEvents = "EventHandler";
  CacheByKey(*object, kSprite, "SpriteRenderer");
  CacheByKey(*object, kBody, "RigidBody2D");
  CacheByKey(*object, kTransform, "Transform");
  CacheByKey(*object, kCircle, "CircleCollider2D");
  CacheByKey(*object, kParticles, "ParticleSystem");
  CacheByKey(*object, kText, "SpriteText");
  CacheByKey(*object, kBox, "BoxCollider2D");
  for (auto& [id, behaviour] : object->behaviours) behaviour->owner = object;
  CacheByKey(*object, kAudio, "AudioSource");
  object->SyncBounds();
  if (object->spriteRenderer) {
    CacheByKey(*object, kAnimator, "Animator");
  }
  // Every clone, cached or not, takes its texture and its new owner: a second
  // component of a cached kind must not keep the prefab's.
  for (auto& [key, component] : object->components) {
    component->BindTextures(textureIds);
    component->SetOwnerObject(object);
  }
  CacheByKey(*object, kEvents, "EventHandler");
  Track(object);
  ++objectCounter;
  return object;
}

GameObject* Factory::InstantiateCopy(const GameObject& source) {
  GameObject* copy = source.Instantiate();
  Track(copy);
  ++objectCounter;
  return copy;
}

GameObject* Factory::InstantiateCopyAt(const GameObject& source, Vec2 position) {
  GameObject* copy = source.Instantiate();
  if (copy->transform) copy->transform->position = position;
  copy->SyncBounds();  // the bounds follow the new place at once
  copy->m_IsActive = 1;
  Track(copy);
  ++objectCounter;
  return copy;
}

GameObject* Factory::CreateEmptyObject() {
  auto* object = new GameObject();
  auto* transform = new Transform();
  transform->scale = Vec2(1.0f, 1.0f);
  object->components["Transform"] = transform;
  transform->CacheInto(*object);
  auto proto = componentPrototypes.find("SpriteRenderer:");
  if (proto != componentPrototypes.end()) {
    Component* sprite = proto->second->Clone();
    object->components["SpriteRenderer"] = sprite;
    sprite->CacheInto(*object);
  }
  Track(object);
  ++objectCounter;
  return object;
}

namespace {
// Every behaviour's OnDestroy runs even when an earlier one throws, and the
// object goes whatever they do: a throw that left it half destroyed would
// leave the sweep (or the scene load around it) with its state torn, and a
// sweep that stopped would meet the object again next frame. The failures of
// one object are reported together, once.
void CallOnDestroy(GameObject& object) {
  std::string failures;
  for (auto& [id, behaviour] : object.behaviours) {
    try {
      behaviour->OnDestroy();
    } catch (const std::exception& e) {
      failures += (failures.empty() ? "" : "; ") + id + ": " + e.what();
    } catch (...) {
      failures += (failures.empty() ? "" : "; ") + id + ": an exception of unknown type";
    }
  }
  if (!failures.empty()) {
    ReportError("OnDestroy of \"" + object.m_Name + "\" failed (" + failures + "); the object is destroyed all the same");
  }
}
}  // namespace

void Factory::TakeOutOfPlay(GameObject* object) {
  if (GameTime.timeScale == 1.0f) CallOnDestroy(*object);
  if (contactCleaner_) contactCleaner_->ForgetObject(*object);
  object->ClearCachedPointers();
  object->body.contactList = nullptr;
  byUid_.Erase(object->Uid());
}

void Factory::Free(GameObject* object) {
  if (deferFree_) {
    retired_.push_back(object);
    return;
  }
  for (auto& [id, behaviour] : object->behaviours) delete behaviour;
  for (auto& [key, component] : object->components) delete component;
  delete object;
}

void Factory::DestroyObject(GameObject* object) {
  if (!object || object->sweepMark != 0) return;  // a sweep has it already
  TakeOutOfPlay(object);
  auto it = std::find(liveObjects.begin(), liveObjects.end(), object);
  if (it != liveObjects.end()) liveObjects.erase(it);
  ++generation;
  Free(object);
}

void Factory::DestroyInactiveObjects(bool world) {
  if (world && contactCleaner_) contactCleaner_->ClearContacts();
  // Every object inactive when the sweep starts is destroyed by it, in list
  // order; objects an OnDestroy makes or ends are left for the next sweep.
  // The list of the doomed is kept between sweeps: a frame's sweep allocates
  // nothing, and a sweep started by an OnDestroy takes a list of its own.
  std::vector<GameObject*> mine;
  std::vector<GameObject*>& doomed = sweepDepth_ == 0 ? sweepScratch_ : mine;
  doomed.clear();
  for (GameObject* object : liveObjects) {
    if (object->m_IsActive == 0 && object->sweepMark == 0) {
      object->sweepMark = 1;  // a sweep that an OnDestroy starts leaves it to this one
      doomed.push_back(object);
    }
  }
  if (!doomed.empty()) {
    // Mark, then compact: an object out of play stays listed (inactive, its
    // handle dead, nothing cached) until every OnDestroy has run, and then
    // the list loses all of them in one pass, the survivors in their order.
    // Nothing is freed before that, so the list never holds a freed object,
    // also when an OnDestroy starts a sweep of its own (a scene load).
    ++sweepDepth_;
    for (GameObject* object : doomed) {
      TakeOutOfPlay(object);
      object->sweepMark = 2;
    }
    --sweepDepth_;
    liveObjects.erase(std::remove_if(liveObjects.begin(), liveObjects.end(),
                                     [](const GameObject* o) { return o->sweepMark == 2; }),
                      liveObjects.end());
    ++generation;
    for (GameObject* object : doomed) Free(object);
    doomed.clear();
  }
  if (world && contactCleaner_) contactCleaner_->EndSweep();
}

void Factory::FreeRetiredObjects() {
  std::vector<GameObject*> retired;
  retired.swap(retired_);
  for (GameObject* object : retired) {
    for (auto& [id, behaviour] : object->behaviours) delete behaviour;
    for (auto& [key, component] : object->components) delete component;
    delete object;
  }
}

void Factory::DestroyAllObjects() {
  const float saved = GameTime.timeScale;
  GameTime.timeScale = 0.0f;  // process shut-down: no OnDestroy
  // From the back, each out of play before the list lets go of all at once.
  std::vector<GameObject*> all;
  all.swap(liveObjects);
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->sweepMark == 0) TakeOutOfPlay(*it);
  }
  if (!all.empty()) ++generation;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if ((*it)->sweepMark == 0) Free(*it);
  }
  GameTime.timeScale = saved;
  delayedSpawns.clear();
}

std::shared_ptr<Prefab> Factory::GetPrefab(const std::string& name) const {
  auto it = prefabs.find(name);
  return it == prefabs.end() ? nullptr : it->second;
}

namespace {
template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
  std::vector<std::string> keys;
  keys.reserve(map.size());
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}
}  // namespace

std::vector<std::string> Factory::GetPrefabNames() const { return KeysOf(prefabs); }
std::vector<std::string> Factory::GetComponentTypeNames() const { return KeysOf(componentPrototypes); }
std::vector<std::string> Factory::GetBehaviourNames() const { return KeysOf(behaviourPrototypes); }

void Factory::AddComponentToObject(size_t index, const std::string& header) {
  if (index >= liveObjects.size()) return;
  GameObject* object = liveObjects[index];
  auto proto = componentPrototypes.find(header);
  auto section = GameObject::SectionTable().find(header);
  if (proto == componentPrototypes.end() || section == GameObject::SectionTable().end()) return;
  Component* clone = proto->second->Clone();
  if (!section->second(*object, clone, true)) {
    delete clone;
    return;
  }
  std::string key = header;
  if (!key.empty() && key.back() == ':') key.pop_back();
  object->components[key] = clone;
  clone->SetOwnerObject(object);
  object->SyncBounds();
}

void Factory::RemoveComponentAt(size_t index, const std::string& typeName) {
  if (index < liveObjects.size()) RemoveComponent(liveObjects[index], typeName);
}

void Factory::RemoveComponent(GameObject* object, const std::string& typeName) {
  if (!object) return;
  auto it = object->components.find(typeName);
  if (it == object->components.end()) return;
  it->second->UncacheFrom(*object);
  delete it->second;
  object->components.erase(it);
}

void Factory::AddBehaviourToObject(size_t index, const std::string& registryName) {
  if (index >= liveObjects.size()) return;
  GameObject* object = liveObjects[index];
  auto proto = behaviourPrototypes.find(registryName);
  if (proto == behaviourPrototypes.end() || object->behaviours.count(registryName)) return;
  MonoBehaviour* clone = proto->second->Clone();
  clone->owner = object;
  object->behaviours[registryName] = clone;
}

void Factory::RemoveBehaviourFromObject(size_t index, const std::string& behaviourId) {
  if (index >= liveObjects.size()) return;
  GameObject* object = liveObjects[index];
  auto it = object->behaviours.find(behaviourId);
  if (it == object->behaviours.end()) return;
  delete it->second;
  object->behaviours.erase(it);
}

// --- queries -----------------------------------------------------------------

namespace {
template <typename Pred>
std::vector<GameObject*> Collect(Pred pred) {
  std::vector<GameObject*> out;
  if (!FactoryInstance) return out;
  for (GameObject* o : FactoryInstance->liveObjects) {
    if (o->m_IsActive != 0 && pred(*o)) out.push_back(o);
  }
  return out;
}
}  // namespace

GameObject* FindWithTag(const std::string& tag) {
  if (!FactoryInstance) return nullptr;
  for (GameObject* o : FactoryInstance->liveObjects) {
    if (o->m_IsActive == 1 && o->m_TagString == tag) return o;
  }
  return nullptr;
}

std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) {
  return Collect([&](const GameObject& o) { return o.m_TagString == tag; });
}

std::vector<GameObject*> FindObjectsByName(const std::string& name) {
  return Collect([&](const GameObject& o) { return o.m_Name == name; });
}

GameObject* FindByGameObjectName(const std::string& name) {
  if (!FactoryInstance) return nullptr;
  for (GameObject* o : FactoryInstance->liveObjects) {
    if (o->m_IsActive != 0 && o->gameObjectName == name) return o;
  }
  return nullptr;
}

std::vector<GameObject*> FindObjectsByGameObjectName(const std::string& name) {
  return Collect([&](const GameObject& o) { return o.gameObjectName == name; });
}

GameObject* CreateEmptyObject() { return FactoryInstance ? FactoryInstance->CreateEmptyObject() : nullptr; }

// --- handles -----------------------------------------------------------------

ObjectHandle::ObjectHandle(const GameObject* object) : uid_(object ? object->Uid() : 0) {}

GameObject* ObjectHandle::Get() const {
  if (uid_ == 0 || !FactoryInstance) return nullptr;
  return FactoryInstance->FindByUid(uid_);
}
