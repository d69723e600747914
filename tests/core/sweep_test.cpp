// The end-of-frame sweep, checked against destroying the same objects one
// by one (each found in the list and erased), on seeded random lists whose
// OnDestroy calls make objects, end others, and throw.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/handle.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"

namespace {

// What the OnDestroy calls of one run did, in order.
std::vector<std::string> Journal;

// An OnDestroy that writes its owner's name to the journal, then does what
// its object's name asks: "make" spawns an object (active when the name
// says "make+", else inactive), "end<k>" ends the object of handle k,
// "throw" throws.
class Dying : public MonoBehaviour {
  MW_BEHAVIOUR(Dying)

 public:
  Dying() : MonoBehaviour("Dying") {}
  void OnDestroy() override {
    const std::string& name = owner->m_Name;
    Journal.push_back(name);
    if (name.find("make") != std::string::npos) {
      GameObject* made = FactoryInstance->CreateEmptyObject();
      made->m_Name = "madeBy" + name;
      made->m_IsActive = name.find("make+") != std::string::npos ? 1 : 0;
    }
    const size_t end = name.find("end");
    if (end != std::string::npos) {
      if (GameObject* other = (*targets)[std::stoul(name.substr(end + 3))].Get()) other->m_IsActive = 0;
    }
    if (name.find("throw") != std::string::npos) throw std::runtime_error("no chunks");
  }
  std::vector<ObjectHandle>* targets = nullptr;
};

struct Outcome {
  std::vector<std::string> journal;
  std::vector<std::string> survivors;  // names in list order
  std::vector<bool> alive;             // per handle of the first list
  std::string log;
  bool operator==(const Outcome& o) const {
    return journal == o.journal && survivors == o.survivors && alive == o.alive && log == o.log;
  }
};

// The same seeded list in a fresh store, swept by `sweep`, then swept once
// more by the store's own sweep (the objects the first one left).
Outcome SweepList(unsigned seed, float timeScale, const std::function<void(Factory&)>& sweep) {
  Factory factory;
  FactoryInstance = &factory;
  factory.RegisterComponentPrototype("Transform:", new Transform());
  LogWindow::Instance().Clear();
  Journal.clear();
  GameTime.timeScale = timeScale;
  std::mt19937 rng(seed);
  const int n = 20 + static_cast<int>(rng() % 60);
  std::vector<ObjectHandle> handles;
  for (int i = 0; i < n; ++i) {
    GameObject* o = factory.CreateEmptyObject();
    o->m_IsActive = rng() % 3 == 0 ? 0 : 1;
    o->m_Name = "o" + std::to_string(i);
    const unsigned what = rng() % 8;
    if (what == 0) o->m_Name += "make";
    if (what == 1) o->m_Name += "make+";
    if (what == 2) o->m_Name += "end" + std::to_string(rng() % n);
    if (what == 3) o->m_Name += "throw";
    if (rng() % 4 != 0) {
      auto* b = new Dying();
      b->owner = o;
      b->targets = &handles;
      o->behaviours["Dying"] = b;
    }
    handles.emplace_back(o);
  }
  sweep(factory);
  Outcome out;
  out.journal = Journal;
  for (GameObject* o : factory.liveObjects) out.survivors.push_back(o->m_Name);
  for (const ObjectHandle& h : handles) out.alive.push_back(static_cast<bool>(h));
  out.log = LogWindow::Instance().Text();
  factory.DestroyInactiveObjects(false);
  for (GameObject* o : factory.liveObjects) out.survivors.push_back("then " + o->m_Name);
  FactoryInstance = nullptr;
  return out;
}

void OneByOne(Factory& f) {
  std::vector<GameObject*> doomed;
  for (GameObject* o : f.liveObjects) {
    if (o->m_IsActive == 0) doomed.push_back(o);
  }
  for (GameObject* o : doomed) f.DestroyObject(o);
}

TEST(Sweep, MatchesDestroyingEachObjectInTurn) {
  for (float timeScale : {1.0f, 0.1f, 0.0f}) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
      const Outcome ours = SweepList(seed, timeScale, [](Factory& f) { f.DestroyInactiveObjects(false); });
      const Outcome described = SweepList(seed, timeScale, OneByOne);
      ASSERT_TRUE(ours == described) << "seed " << seed << ", time scale " << timeScale;
      if (timeScale != 1.0f) ASSERT_TRUE(ours.journal.empty());
    }
  }
  GameTime.timeScale = 1.0f;
}

// A small list whose outcome is known: survivors keep their order, the
// swept are gone with their handles, and what an OnDestroy makes or ends
// waits for the next sweep.
TEST(Sweep, LeavesWhatOnDestroyMadeOrEndedForTheNextSweep) {
  Factory factory;
  FactoryInstance = &factory;
  GameTime.timeScale = 1.0f;
  Journal.clear();
  std::vector<ObjectHandle> handles;
  const char* names[] = {"a", "bmake", "c", "dend4", "e", "fmake+", "g"};
  const int active[] = {1, 0, 1, 0, 1, 0, 0};
  for (int i = 0; i < 7; ++i) {
    GameObject* o = factory.CreateEmptyObject();
    o->m_Name = names[i];
    o->m_IsActive = active[i];
    auto* b = new Dying();
    b->owner = o;
    b->targets = &handles;
    o->behaviours["Dying"] = b;
    handles.emplace_back(o);
  }
  const uint64_t generation = factory.generation;
  factory.DestroyInactiveObjects(false);
  EXPECT_NE(factory.generation, generation);
  EXPECT_EQ(Journal, (std::vector<std::string>{"bmake", "dend4", "fmake+", "g"}));
  std::vector<std::string> survivors;
  for (GameObject* o : factory.liveObjects) survivors.push_back(o->m_Name);
  EXPECT_EQ(survivors, (std::vector<std::string>{"a", "c", "e", "madeBybmake", "madeByfmake+"}));
  for (int i : {1, 3, 5, 6}) EXPECT_FALSE(handles[i]) << names[i];
  EXPECT_EQ(handles[4]->m_IsActive, 0);  // ended by "dend4", still listed

  Journal.clear();
  factory.DestroyInactiveObjects(false);
  survivors.clear();
  for (GameObject* o : factory.liveObjects) survivors.push_back(o->m_Name);
  EXPECT_EQ(survivors, (std::vector<std::string>{"a", "c", "madeByfmake+"}));
  EXPECT_EQ(Journal, (std::vector<std::string>{"e"}));  // the made one has no behaviour
  FactoryInstance = nullptr;
}

}  // namespace
