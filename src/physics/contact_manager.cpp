#include "physics/contact_manager.h"

#include <cstdint>
#include <vector>

#include "core/factory.h"
#include "core/transform.h"
#include "physics/body_table.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/contact.h"
#include "physics/pair_search.h"
#include "physics/rigid_body.h"

void ContactManager::FindNewContacts() {
  if (FactoryInstance) bodies_->Gather(FactoryInstance->liveObjects);
  FindNewContactsGathered();
}

namespace {
// The slot a record names for `object`, if it is the object's and the last
// gather saw it; else -1.
int32_t SeenSlot(const BodyTable& bodies, int32_t slot, const GameObject* object) {
  if (slot < 0 || slot >= bodies.Capacity() || bodies.objects[static_cast<size_t>(slot)] != object) return -1;
  return bodies.Seen(slot) ? slot : -1;
}
}  // namespace

void ContactManager::FindNewContactsGathered() {
  if (!SearchPairs(*bodies_)) {
    // After the grid search, the plain walk: AddPair for every record in
    // key order, as the faster walk below must match.
    for (const CollisionPairEntry& e : CollisionPairMap) AddPair(e.record.objectA, e.record.objectB);
    return;
  }
  const int64_t counter = FactoryInstance ? FactoryInstance->objectCounter : 0;
  // What AddPair does for every record in key order. The sweep left every
  // record naming its objects' slots, so the tests of Admits read the
  // table; whether a contact already joins the two is read from their
  // links, which Connect extends as the walk goes.
  // The contact that joined a record's pair last time is asked first.
  const BodyTable& table = *bodies_;
  CollisionPairEntry* entries = CollisionPairMap.empty() ? nullptr : &*CollisionPairMap.begin();
  const size_t total = CollisionPairMap.size();
  const auto joinedBy = [&](CollisionPairEntry& e, int32_t sa, int32_t sb) {
    const int32_t hint = e.contact;
    if (hint >= 0 && static_cast<size_t>(hint) < refs_.size()) {
      const Ref& ref = refs_[static_cast<size_t>(hint)];
      if (ref.contact && ((ref.slotA == sa && ref.slotB == sb) || (ref.slotA == sb && ref.slotB == sa))) return true;
    }
    const int32_t place = JoinedAt(sa, sb);
    if (place >= 0) e.contact = place;
    return place >= 0;
  };
  constexpr size_t kAhead = 8;
  for (size_t k = 0; k < total; ++k) {
    if (k + kAhead < total) {
      const int32_t ahead = entries[k + kAhead].contact;
      if (ahead >= 0 && static_cast<size_t>(ahead) < refs_.size()) __builtin_prefetch(&refs_[static_cast<size_t>(ahead)]);
    }
    CollisionPairEntry& e = entries[k];
    GameObject* a = e.record.objectA;
    GameObject* b = e.record.objectB;
    // A pair a contact joins gets nothing, whatever else holds: the
    // contact of last time is asked first (its slots are its objects').
    if (e.contact >= 0 && static_cast<size_t>(e.contact) < refs_.size()) {
      const Ref& ref = refs_[static_cast<size_t>(e.contact)];
      const int32_t ha = e.bodyA, hb = e.bodyB;
      if (ref.contact && ((ref.slotA == ha && ref.slotB == hb) || (ref.slotA == hb && ref.slotB == ha)) &&
          table.objects[static_cast<size_t>(ha)] == a && table.objects[static_cast<size_t>(hb)] == b) {
        continue;
      }
    }
    int32_t sa = SeenSlot(table, e.bodyA, a);
    int32_t sb = SeenSlot(table, e.bodyB, b);
    if (sa >= 0 && sb >= 0) {
      const uint32_t fa = table.flags[static_cast<size_t>(sa)];
      const uint32_t fb = table.flags[static_cast<size_t>(sb)];
      if (a == b || !(fa & BodyTable::kActiveOne) || !(fb & BodyTable::kActiveOne) ||
          table.numbers[static_cast<size_t>(sa)] > counter || table.numbers[static_cast<size_t>(sb)] > counter) {
        continue;
      }
      if (joinedBy(e, sa, sb)) continue;
    } else {
      if (!Admits(a, b)) continue;
      if (Joined(table.FindSlot(*a), table.FindSlot(*b))) continue;
      sa = sb = -1;
    }
    if (Connect(a, b, sa, sb)) e.contact = static_cast<int32_t>(refs_.size()) - 1;
  }
}

int32_t ContactManager::JoinedAt(int32_t sa, int32_t sb) const {
  if (sa < 0 || sb < 0) return -1;  // a body without a slot has no contact
  const std::vector<BodyTable::Link>& la = bodies_->links[static_cast<size_t>(sa)];
  const std::vector<BodyTable::Link>& lb = bodies_->links[static_cast<size_t>(sb)];
  // A contact is in both lists: the shorter is searched.
  const std::vector<BodyTable::Link>& list = la.size() <= lb.size() ? la : lb;
  const int32_t other = la.size() <= lb.size() ? sb : sa;
  for (const BodyTable::Link& link : list) {
    if (link.other == other) return link.contact->place;
  }
  return -1;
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
  if (Joined(bodies_->FindSlot(*b), bodies_->FindSlot(*a))) return;
  Connect(a, b, -1, -1);
}

bool ContactManager::Connect(GameObject* a, GameObject* b, int32_t sa, int32_t sb) {
  if (sa >= 0 && sb >= 0) {
    const BodyTable& t = *bodies_;
    if (LayersIgnored(t.layers[static_cast<size_t>(sa)], t.layers[static_cast<size_t>(sb)])) return false;
    const uint32_t fa = t.flags[static_cast<size_t>(sa)];
    const uint32_t fb = t.flags[static_cast<size_t>(sb)];
    if (!(fa & BodyTable::kCollider) || !(fb & BodyTable::kCollider)) return false;
    const uint32_t staticBody = BodyTable::kBody | BodyTable::kStatic;
    if ((fa & staticBody) == staticBody && (fb & staticBody) == staticBody) return false;
  } else {
    if (LayersIgnored(a->m_Layer, b->m_Layer)) return false;
    if (!a->collider || !b->collider) return false;
    if (a->rigidBody && b->rigidBody && a->rigidBody->IsStatic() && b->rigidBody->IsStatic()) return false;
  }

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
  const bool swapped = ca != a;
  c->slotA = (swapped ? sb : sa) >= 0 ? (swapped ? sb : sa) : bodies_->SlotOf(*ca);
  c->slotB = (swapped ? sa : sb) >= 0 ? (swapped ? sa : sb) : bodies_->SlotOf(*cb);
  bodies_->AddLinks(c, c->slotA, c->slotB);
  c->place = static_cast<int32_t>(refs_.size());
  refs_.push_back(Ref{c, c->slotA, c->slotB});
  ++contactCount;
  ++version;
  return true;
}

void ContactManager::CloseUp() {
  size_t kept = 0;
  for (const Ref& ref : refs_) {
    if (!ref.contact) continue;
    ref.contact->place = static_cast<int32_t>(kept);
    refs_[kept++] = ref;
  }
  refs_.resize(kept);
  holes_ = 0;
}

namespace {
bool Moving(const GameObject& o) { return o.m_IsActive != 0 && o.rigidBody && !o.rigidBody->IsStatic(); }

// The object path reads, for each contact, the contact, a few fields of
// both objects and their colliders, transforms and bodies: memory spread
// over the heap. It asks for it some contacts ahead, so it is on its way
// when the pass gets there.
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
constexpr int kContactAhead = 6;
constexpr int kObjectAhead = 3;
constexpr int kPartsAhead = 1;

constexpr uint32_t kMovingFlags = BodyTable::kActive | BodyTable::kBody | BodyTable::kStatic;
constexpr uint32_t kMovingValue = BodyTable::kActive | BodyTable::kBody;
// A contact whose update tells nobody and evaluates two boxes: both have a
// transform and a box collider that is not a trigger, and no behaviour.
constexpr uint32_t kQuietNeeds = BodyTable::kTransform | BodyTable::kCollider;
constexpr uint32_t kQuietBars = BodyTable::kBehaviours | BodyTable::kCircle | BodyTable::kTrigger;
}  // namespace

bool ContactManager::Collide(bool& told) {
  const uint64_t generation = FactoryInstance ? FactoryInstance->generation : 0;
  if (holes_ > 64 && holes_ * 2 > static_cast<int32_t>(refs_.size())) CloseUp();
  const BodyTable& t = *bodies_;
  // The table holds the objects as they are until a behaviour is told of a
  // contact (its callback may change any object); from then on the
  // objects themselves are read.
  bool fresh = t.AllLinkedSeen();
  // Updates of contacts that tell nobody, waiting to be done as a group.
  QuietBoxContacts quiet;
  quiet.SetTable(fresh ? &t : nullptr);
  const Ref* refs = refs_.data();
  for (int32_t i = static_cast<int32_t>(refs_.size()); i-- > 0;) {
    if (i >= kContactAhead) {
      if (const Contact* far = refs[i - kContactAhead].contact) FetchBytes(far, sizeof(PolygonContact));
    }
    // The objects of contacts the table cannot do without them, as
    // Update reads them.
    constexpr uint32_t kUpdated =
        BodyTable::kCircle | BodyTable::kBehaviours | BodyTable::kBehavioursUnread | BodyTable::kTrigger;
    const auto readsObjects = [&](const Ref& ref) {
      return !fresh || ((t.flags[static_cast<size_t>(ref.slotA)] | t.flags[static_cast<size_t>(ref.slotB)]) & kUpdated);
    };
    if (i >= kObjectAhead) {
      const Ref& ref = refs[i - kObjectAhead];
      if (ref.contact && readsObjects(ref)) {
        FetchObject(ref.contact->objectA);
        FetchObject(ref.contact->objectB);
      }
    }
    if (i >= kPartsAhead) {
      const Ref& ref = refs[i - kPartsAhead];
      if (ref.contact && readsObjects(ref)) {
        FetchParts(ref.contact->objectA);
        FetchParts(ref.contact->objectB);
      }
    }
    Contact* c = refs[i].contact;
    if (!c) continue;
    bool overlap = false;
    if (fresh) {
      const size_t sa = static_cast<size_t>(refs[i].slotA), sb = static_cast<size_t>(refs[i].slotB);
      uint32_t fa = t.flags[sa], fb = t.flags[sb];
      if ((fa & kMovingFlags) != kMovingValue && (fb & kMovingFlags) != kMovingValue) continue;
      // A contact made since the gather: its objects' behaviours are looked
      // at here.
      if ((fa & BodyTable::kBehavioursUnread) && !c->objectA->behaviours.empty()) fa |= BodyTable::kBehaviours;
      if ((fb & BodyTable::kBehavioursUnread) && !c->objectB->behaviours.empty()) fb |= BodyTable::kBehaviours;
      // TestOverlap, on the table.
      if ((fa & fb & (BodyTable::kActive | BodyTable::kCollider)) == (BodyTable::kActive | BodyTable::kCollider)) {
        const PairTestBody& a = t.shapes[sa];
        const PairTestBody& b = t.shapes[sb];
        const Vec2 d1 = b.min - a.max;
        const Vec2 d2 = a.min - b.max;
        overlap = !(d1.x > 0.0f || d1.y > 0.0f) && !(d2.x > 0.0f || d2.y > 0.0f);
      }
      if (overlap && c->kind == Contact::kPolygonKind && (fa & fb & kQuietNeeds) == kQuietNeeds &&
          !((fa | fb) & kQuietBars)) {
        quiet.Add(c, refs[i].slotA, refs[i].slotB);
        continue;
      }
      if ((fa | fb) & BodyTable::kBehaviours) {
        // A behaviour may be told, whose callback may change any object.
        if (overlap || c->began == 1) {
          told = true;
          fresh = false;
        }
      }
    } else {
      if (!Moving(*c->objectA) && !Moving(*c->objectB)) continue;
      overlap = TestOverlap(*c->objectA, *c->objectB);
      if (overlap && QuietBoxContacts::Takes(*c)) {
        quiet.Add(c);
        continue;
      }
      if (!c->objectA->behaviours.empty() || !c->objectB->behaviours.empty()) {
        if (overlap || c->began == 1) told = true;
      }
    }
    quiet.Flush();
    if (!fresh) quiet.SetTable(nullptr);
    if (overlap) {
      c->Update();
      // A callback that loaded a scene has destroyed the objects and
      // contacts this walk would visit next.
      if (FactoryInstance && FactoryInstance->generation != generation) return false;
    } else {
      c->SendSeparationExit();
      if (FactoryInstance && FactoryInstance->generation != generation) return false;
      Destroy(c);
    }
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
  bodies_->RemoveLinks(c, c->slotA, c->slotB);
  if (c->place >= 0 && static_cast<size_t>(c->place) < refs_.size() && refs_[static_cast<size_t>(c->place)].contact == c) {
    refs_[static_cast<size_t>(c->place)].contact = nullptr;
    ++holes_;
  }

  Contact::Destroy(c, allocator_);
  --contactCount;
  ++version;
}

void ContactManager::DestroyContactsOf(GameObject& object) {
  while (ContactEdge* edge = object.body.contactList) Destroy(edge->contact);
}

void ContactManager::DestroyAll() {
  while (contactList) Destroy(contactList);
  refs_.clear();
  holes_ = 0;
}
