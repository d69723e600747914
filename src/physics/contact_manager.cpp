#include "physics/contact_manager.h"

#include <cstdint>
#include <vector>

#include "core/factory.h"
#include "core/transform.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/contact.h"
#include "physics/rigid_body.h"

void ContactManager::FindNewContacts() {
  SearchPairs();
  // AddPair for every record in key order, which adds and removes no record,
  // so the flat list stays valid through the walk. Records in a row share
  // their first object, so rather than walk the second object's contacts
  // for each record, the first object's contacts are walked once per row
  // and their other objects marked (a contact is on both objects' lists).
  static uint64_t mark = 0;  // one count for every world, so marks never repeat
  GameObject* row = nullptr;
  bool marked = false;
  for (const CollisionPairEntry& entry : CollisionPairMap.Ordered()) {
    GameObject* a = entry.objectA;
    GameObject* b = entry.objectB;
    if (a != row) {
      row = a;
      marked = false;
    }
    if (!Admits(a, b)) continue;
    if (!marked) {
      ++mark;
      for (ContactEdge* edge = a->body.contactList; edge; edge = edge->next) edge->other->body.contactMark = mark;
      marked = true;
    }
    if (b->body.contactMark == mark) continue;
    if (Connect(a, b)) b->body.contactMark = mark;
  }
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

// The collide pass reads, for each contact, the contact, a few fields of
// both objects and their colliders, transforms and bodies: memory spread over
// the heap. It asks for it some contacts ahead, so it is on its way when the
// pass gets there.
inline void Fetch(const void* p) { __builtin_prefetch(p); }
inline void FetchBytes(const void* start, size_t bytes) {
  const char* p = static_cast<const char*>(start);
  for (size_t at = 0; at < bytes; at += 64) Fetch(p + at);
  Fetch(p + bytes - 1);
}
inline void FetchObject(const GameObject* o) {
  Fetch(&o->m_IsActive);
  Fetch(&o->rigidBody);  // with collider and transform
  FetchBytes(&o->behaviours, sizeof o->behaviours);
}
inline void FetchParts(const GameObject* o) {
  if (o->collider) FetchBytes(o->collider, sizeof(BoxCollider2D));
  if (o->transform) Fetch(&o->transform->position);
  if (o->rigidBody) Fetch(&o->rigidBody->m_BodyType);
}
// The walk asks for the contact kContactAhead links on, the objects of the
// one kObjectAhead on and the parts of the next. Contacts come from
// consecutive blocks of the allocator and the newest stand first, so the
// list mostly runs down through memory: the blocks kBlocksAhead below are
// asked for as well, which needs no walk along the links.
constexpr int kContactAhead = 3;
constexpr int kObjectAhead = 2;
constexpr int kBlocksAhead = 8;
}  // namespace

bool ContactManager::Collide() {
  const uint64_t generation = FactoryInstance ? FactoryInstance->generation : 0;
  // Updates of contacts that tell nobody, waiting to be done as a group.
  QuietBoxContacts quiet;
  Contact* c = contactList;
  while (c) {
    Contact* next = c->next;
    {
      FetchBytes(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(c) - kBlocksAhead * kContactBlockBytes),
                 sizeof(PolygonContact));
      Contact* ahead[kContactAhead + 1] = {c, next};
      for (int k = 2; k <= kContactAhead; ++k) ahead[k] = ahead[k - 1] ? ahead[k - 1]->next : nullptr;
      if (const Contact* far = ahead[kContactAhead]) FetchBytes(far, sizeof(PolygonContact));
      if (const Contact* near = ahead[kObjectAhead]) {
        FetchObject(near->objectA);
        FetchObject(near->objectB);
      }
      if (next) {
        FetchParts(next->objectA);
        FetchParts(next->objectB);
      }
    }
    if (!Moving(*c->objectA) && !Moving(*c->objectB)) {
      c = next;
      continue;
    }
    if (TestOverlap(*c->objectA, *c->objectB)) {
      if (QuietBoxContacts::Takes(*c)) {
        quiet.Add(c);
        c = next;
        continue;
      }
      quiet.Flush();
      c->Update();
      // A callback that loaded a scene has destroyed the objects and
      // contacts this walk would visit next.
      if (FactoryInstance && FactoryInstance->generation != generation) return false;
    } else {
      quiet.Flush();
      c->SendSeparationExit();
      if (FactoryInstance && FactoryInstance->generation != generation) return false;
      Destroy(c);
    }
    c = next;
  }
  quiet.Flush();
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
