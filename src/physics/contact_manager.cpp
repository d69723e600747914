#include "physics/contact_manager.h"

#include <algorithm>
#include <vector>

#include "core/factory.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/contact.h"
#include "physics/pair_search.h"
#include "physics/rigid_body.h"

namespace {
// The records of one first object next to each other in the pair map, and
// where the walk over that object's contacts stands.
struct Row {
  size_t begin, end;
  GameObject* object;
  ContactEdge* edge;
};
constexpr int kRowsAtOnce = 32;

// What the walk for new contacts knows from its last run. Contacts end only
// in Destroy, which lowers the count, and begin only in Connect, which
// counts them here; while neither has happened since, every contact the
// last walk saw is still there. The period changes whenever that cannot be
// known, and a record's note of a contact holds only within its period.
struct Walk {
  const ContactManager* manager = nullptr;
  int32_t contactsAfter = -1;
  uint64_t connectsAfter = 0;
  uint32_t period = 1;
};
Walk lastWalk;
uint64_t connects = 0;
}  // namespace

void ContactManager::FindNewContacts() {
  const PairSearchBodies* listed = SearchPairs();
  if (!listed) {
    // After the grid search, the plain walk: AddPair for every record in
    // key order, as the faster walk below must match.
    for (const CollisionPairEntry& e : CollisionPairMap) AddPair(e.record.objectA, e.record.objectB);
    lastWalk.manager = nullptr;
    return;
  }
  const int64_t counter = FactoryInstance ? FactoryInstance->objectCounter : 0;
  if (lastWalk.manager != this || lastWalk.contactsAfter != contactCount || lastWalk.connectsAfter != connects) {
    ++lastWalk.period;
  }
  const uint32_t period = lastWalk.period;
  // What AddPair does for every record in key order. The tests of Admits
  // read the search's copy of each listed object's fields.
  const auto admitted = [&](const CollisionPairEntry& e) {
    GameObject* a = e.record.objectA;
    GameObject* b = e.record.objectB;
    const PairSearchBody* la = listed->At(e.bodyA, a);
    const PairSearchBody* lb = listed->At(e.bodyB, b);
    if (!la || !lb) return Admits(a, b);
    return a != b && la->activeOne && lb->activeOne && la->number <= counter && lb->number <= counter;
  };
  // A record whose contact was seen in this period still has it. For the
  // others, rather than walk the second object's contacts for each record,
  // the first object's partners are gathered once per row (a contact is on
  // both objects' lists). The lists of a few rows are walked side by side,
  // so their scattered edges are fetched together rather than one after the
  // other.
  static std::vector<GameObject*> partners[kRowsAtOnce];
  static std::vector<uint8_t> unseen;  // by record of the rows at hand: admitted, no contact seen
  CollisionPairEntry* entries = CollisionPairMap.empty() ? nullptr : &*CollisionPairMap.begin();
  const size_t total = CollisionPairMap.size();
  for (size_t next = 0; next < total;) {
    Row rows[kRowsAtOnce];
    int count = 0;
    const size_t first = next;
    unseen.clear();
    while (count < kRowsAtOnce && next < total) {
      Row& row = rows[count++];
      row.begin = next;
      row.object = entries[next].record.objectA;
      bool needed = false;
      for (; next < total && entries[next].record.objectA == row.object; ++next) {
        if (next + kRowsAtOnce < total) __builtin_prefetch(&entries[next + kRowsAtOnce].record.objectA->body);
        const CollisionPairEntry& e = entries[next];
        const bool open = e.contactSeen != period && admitted(e);
        unseen.push_back(open);
        needed = needed || open;
      }
      row.end = next;
      row.edge = needed ? row.object->body.contactList : nullptr;
    }
    for (int i = 0; i < count; ++i) partners[i].clear();
    for (bool more = true; more;) {
      more = false;
      for (int i = 0; i < count; ++i) {
        if (ContactEdge* edge = rows[i].edge) {
          partners[i].push_back(edge->other);
          rows[i].edge = edge->next;
          more = true;
        }
      }
    }
    for (int i = 0; i < count; ++i) {
      for (size_t k = rows[i].begin; k < rows[i].end; ++k) {
        if (!unseen[k - first]) continue;
        CollisionPairEntry& e = entries[k];
        GameObject* a = e.record.objectA;
        GameObject* b = e.record.objectB;
        if (std::find(partners[i].begin(), partners[i].end(), b) != partners[i].end()) {
          e.contactSeen = period;
          continue;
        }
        if (!Connect(a, b)) continue;
        e.contactSeen = period;
        // The rows of this batch still to come see the new contact too.
        for (int j = i; j < count; ++j) {
          if (rows[j].object == a) partners[j].push_back(b);
          if (rows[j].object == b) partners[j].push_back(a);
        }
      }
    }
  }
  lastWalk.manager = this;
  lastWalk.contactsAfter = contactCount;
  lastWalk.connectsAfter = connects;
}

bool ContactManager::Admits(const GameObject* a, const GameObject* b) {
  if (!a || !b || a == b) return false;
  if (a->m_IsActive != 1 || b->m_IsActive != 1) return false;
  const int64_t counter = FactoryInstance ? FactoryInstance->objectCounter : 0;
  if (a->objectNumber > counter || b->objectNumber > counter) return false;
  return true;
}

void ContactManager::AddPair(GameObject* a, GameObject* b) {
  if (!Admits(a, b)) return;
  for (ContactEdge* edge = b->body.contactList; edge; edge = edge->next) {
    if (edge->other == a) return;
  }
  Connect(a, b);
}

bool ContactManager::Connect(GameObject* a, GameObject* b) {
  if (LayersIgnored(a->m_Layer, b->m_Layer)) return false;
  if (!a->collider || !b->collider) return false;
  if (a->rigidBody && b->rigidBody && a->rigidBody->IsStatic() && b->rigidBody->IsStatic()) return false;

  Contact* c = Contact::Create(a, b, allocator_);
  if (!c) return false;
  ++connects;
  GameObject* ca = c->objectA;
  GameObject* cb = c->objectB;
  c->prev = nullptr;
  c->next = contactList;
  if (contactList) contactList->prev = c;
  contactList = c;

  c->nodeA.contact = c;
  c->nodeA.other = cb;
  c->nodeA.prev = nullptr;
  c->nodeA.next = ca->body.contactList;
  if (ca->body.contactList) ca->body.contactList->prev = &c->nodeA;
  ca->body.contactList = &c->nodeA;

  c->nodeB.contact = c;
  c->nodeB.other = ca;
  c->nodeB.prev = nullptr;
  c->nodeB.next = cb->body.contactList;
  if (cb->body.contactList) cb->body.contactList->prev = &c->nodeB;
  cb->body.contactList = &c->nodeB;
  ++contactCount;
  return true;
}

namespace {
bool Moving(const GameObject& o) { return o.m_IsActive != 0 && o.rigidBody && !o.rigidBody->IsStatic(); }
}  // namespace

bool ContactManager::Collide() {
  const uint64_t generation = FactoryInstance ? FactoryInstance->generation : 0;
  Contact* c = contactList;
  while (c) {
    Contact* next = c->next;
    if (!Moving(*c->objectA) && !Moving(*c->objectB)) {
      c = next;
      continue;
    }
    if (TestOverlap(*c->objectA, *c->objectB)) {
      c->Update();
      // A callback that loaded a scene has destroyed the objects and
      // contacts this walk would visit next.
      if (FactoryInstance && FactoryInstance->generation != generation) return false;
    } else {
      c->SendSeparationExit();
      if (FactoryInstance && FactoryInstance->generation != generation) return false;
      Destroy(c);
    }
    c = next;
  }
  return true;
}

void ContactManager::Destroy(Contact* c) {
  if (c->prev) c->prev->next = c->next;
  if (c->next) c->next->prev = c->prev;
  if (c == contactList) contactList = c->next;

  GameObject* a = c->objectA;
  GameObject* b = c->objectB;
  if (c->nodeA.prev) c->nodeA.prev->next = c->nodeA.next;
  if (c->nodeA.next) c->nodeA.next->prev = c->nodeA.prev;
  if (&c->nodeA == a->body.contactList) a->body.contactList = c->nodeA.next;
  if (c->nodeB.prev) c->nodeB.prev->next = c->nodeB.next;
  if (c->nodeB.next) c->nodeB.next->prev = c->nodeB.prev;
  if (&c->nodeB == b->body.contactList) b->body.contactList = c->nodeB.next;

  Contact::Destroy(c, allocator_);
  --contactCount;
}

void ContactManager::DestroyContactsOf(GameObject& object) {
  while (ContactEdge* edge = object.body.contactList) Destroy(edge->contact);
}

void ContactManager::DestroyAll() {
  while (contactList) Destroy(contactList);
}
