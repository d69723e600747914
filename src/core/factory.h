// Factory: the live object store.
//
// Owns every live GameObject and the tables objects are made from: the
// default component per text header, the behaviour prototypes, the prefabs,
// the named animations, the texture ids and the queue of delayed spawns.
// This file declares the whole store; core implements ownership, numbering,
// instantiation, copies, finds, destruction and sweeps; scene implements the
// file readers and writers and scene switching (Factory::LoadScene,
// Factory::Update and friends).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/game_object.h"
#include "core/prefab.h"
#include "core/uid_table.h"
#include "core/vec2.h"

struct Keys;
class SpriteRenderer;
class MonoBehaviour;
class Factory;

// One delayed spawn: a deep copy made when queued, added active at `position`
// once `delay` seconds of scaled time have passed.
class LoadUnloadData {
 public:
  virtual ~LoadUnloadData();
  bool done = false;
  bool hasPosition = false;
  std::string prefabName;
  float delay = 0.0f;
  Vec2 position;
  GameObject* copy = nullptr;  // owned
};

// What the physics world must hear of the store: contacts never outlive
// their objects. Physics installs one; without it nothing is told.
class ContactCleaner {
 public:
  virtual ~ContactCleaner() = default;
  virtual void ClearContacts() = 0;                   // every contact (prints "CLEAR")
  virtual void ForgetObject(GameObject& object) = 0;  // its pairs and contacts
  virtual void EndSweep() = 0;                        // empties the pair map
};

class TextLines;

// Reader of one section of a resource file, chosen by its header line: it
// reads on from the line after the header, to the end of the text.
using SectionReader = void (*)(Factory& factory, TextLines& in, const std::string& path);

class Factory {
 public:
  Factory();
  Factory(const Factory&) = delete;
  Factory& operator=(const Factory&) = delete;
  ~Factory();

  // --- store -----------------------------------------------------------
  void RegisterComponentPrototype(const std::string& header, Component* prototype);
  GameObject* Instantiate(const std::string& prefabName);
  GameObject* InstantiateCopy(const GameObject& object);
  GameObject* InstantiateCopyAt(const GameObject& object, Vec2 position);
  GameObject* CreateEmptyObject();
  void DestroyObject(GameObject* object);
  // Destroys every object whose m_IsActive is 0; with the physics cleaner
  // (world true) the contacts are cleared first and the pair map emptied after.
  void DestroyInactiveObjects(bool world);
  // Destroys every live object (process shut-down, tests).
  void DestroyAllObjects();
  // While set, DestroyObject takes objects out of the store at once but frees
  // them only at the next FreeRetiredObjects: an immediate scene load asked
  // for by a behaviour must not free that behaviour under its own call.
  void SetDeferFree(bool defer) { deferFree_ = defer; }
  void FreeRetiredObjects();

  std::shared_ptr<Prefab> GetPrefab(const std::string& name) const;
  std::vector<std::string> GetPrefabNames() const;
  std::vector<std::string> GetComponentTypeNames() const;
  std::vector<std::string> GetBehaviourNames() const;

  void AddComponentToObject(size_t index, const std::string& header);
  void RemoveComponentAt(size_t index, const std::string& typeName);
  void RemoveComponent(GameObject* object, const std::string& typeName);
  void AddBehaviourToObject(size_t index, const std::string& registryName);
  void RemoveBehaviourFromObject(size_t index, const std::string& behaviourId);

  // Registers a behaviour prototype; the first registration of a name counts.
  bool RegisterBehaviour(const std::string& name, MonoBehaviour* prototype);

  // The live object with this handle id, or null.
  GameObject* FindByUid(uint64_t uid) const;

  void SetContactCleaner(ContactCleaner* cleaner) { contactCleaner_ = cleaner; }

  // --- scenes (implemented by the scene layer) --------------------------
  // False when the scene file does not open (reported; the current scene's
  // name still changes, as a deferred request's does).
  bool LoadScene(const std::string& sceneFile, bool deferred);
  void ApplyPendingSceneSwitch();
  void Update(float scaledDt);
  // Queues a snapshot of `object` to be added, active, at `position` once
  // `delaySeconds` of scaled time have passed.
  void SpawnDelayed(const GameObject& object, Vec2 position, float delaySeconds);
  // One entry of a scene file, from its "GameObject: " line on.
  GameObject* ReadSceneObject(TextLines& in, std::string_view objectLine, const std::string& path);

  // --- fields, in the store's order --------------------------------------
  bool pendingSceneSwitch = false;
  bool reloading = false;
  std::string pendingSceneName;
  std::list<std::unique_ptr<LoadUnloadData>> delayedSpawns;
  std::string lastPrefabName;
  std::vector<std::shared_ptr<Keys>> inputAxes;
  // Tables the readers look up by a key as it stands in a line.
  std::map<std::string, std::shared_ptr<Prefab>, std::less<>> prefabs;
  std::map<std::string, SectionReader, std::less<>> sectionReaders;
  std::map<std::string, Component*, std::less<>> componentPrototypes;  // owned
  std::vector<GameObject*> keptObjects;
  std::vector<std::string> keepNames;
  int32_t objectCounter = 0;
  std::vector<GameObject*> liveObjects;  // owned
  std::map<std::string, int32_t> textureIds;
  // Stored animations: each a SpriteRenderer (owned), seen as a Component here.
  std::map<std::string, Component*> animations;
  std::map<std::string, MonoBehaviour*, std::less<>> behaviourPrototypes;  // owned

  // Changes whenever liveObjects loses objects or is replaced (a scene load,
  // a sweep), so a walk over the list can tell it must stop.
  uint64_t generation = 0;

 private:
  void Track(GameObject* object);
  void Untrack(GameObject* object);
  // The sweep's steps for one object: everything DestroyObject does but
  // leaving the live list and being freed.
  void TakeOutOfPlay(GameObject* object);
  void Free(GameObject* object);
  UidTable byUid_;
  ContactCleaner* contactCleaner_ = nullptr;
  bool deferFree_ = false;
  std::vector<GameObject*> retired_;  // owned, with their components and behaviours
  std::vector<GameObject*> sweepScratch_;
  int sweepDepth_ = 0;
  std::set<std::string> reportedMissingPrefabs_;
};

// The one store, made at start-up.
extern Factory* FactoryInstance;

// Queries over FactoryInstance's live list (empty when there is no store).
GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindObjectsWithTag(const std::string& tag);
std::vector<GameObject*> FindObjectsByName(const std::string& name);
GameObject* FindByGameObjectName(const std::string& name);
std::vector<GameObject*> FindObjectsByGameObjectName(const std::string& name);
GameObject* CreateEmptyObject();
