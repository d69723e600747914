// ContactManager: the world's contacts. Makes a contact for every recorded
// pair that may collide (AddPair), updates the contacts whose collider boxes
// still overlap and ends the others (Collide), and ends contacts on request
// without any event (Destroy). The list keeps the newest contact first, so
// newer contacts send their events first.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class BlockAllocator;
class BodyTable;
class Contact;
class GameObject;

class ContactManager {
 public:
  ContactManager(BlockAllocator* allocator, BodyTable* bodies) : allocator_(allocator), bodies_(bodies) {}

  // The live objects gathered into the body table, the pair search
  // (SearchPairs), then AddPair for every record of the pair map in key
  // order.
  void FindNewContacts();
  // The same on the table as the last gather left it (the step's own
  // searches, with nothing changed since).
  void FindNewContactsGathered();
  void AddPair(GameObject* a, GameObject* b);
  // Updates every contact from the head; returns false when a callback
  // replaced the Factory's live list (a scene load), which ends the pass.
  // `told` is set when a contact with a behaviour on either side was
  // updated or separated (its callbacks may have changed any object). The
  // body table must hold the objects as they are (the step gathers them
  // just before); it is read until the first such contact.
  bool Collide(bool& told);
  void Destroy(Contact* contact);
  // Ends every contact of the object, sending nothing.
  void DestroyContactsOf(GameObject& object);
  void DestroyAll();

  Contact* contactList = nullptr;
  int32_t contactCount = 0;
  // Changes whenever a contact is made or ended.
  uint64_t version = 0;

  // The contacts again, in one array, oldest first (the list runs newest
  // first), each with the slots of its A and B; an ended contact leaves a
  // hole (null) until the array is closed up. A contact's place is its
  // index here.
  struct Ref {
    Contact* contact;
    int32_t slotA, slotB;
  };

 private:
  // AddPair's tests before and after its look for an existing contact; the
  // second makes the contact and says whether it did.
  static bool Admits(const GameObject* a, const GameObject* b);
  // `sa` and `sb` are the objects' slots when the last gather saw both,
  // else -1 (their fields are then read from the objects).
  bool Connect(GameObject* a, GameObject* b, int32_t sa, int32_t sb);
  // Whether a contact joins the bodies of the two slots (either order), and
  // where it stands in the array (-1 for none).
  bool Joined(int32_t sa, int32_t sb) const { return JoinedAt(sa, sb) >= 0; }
  int32_t JoinedAt(int32_t sa, int32_t sb) const;

  // The holes closed up, keeping the order (each contact's place follows).
  void CloseUp();

  BlockAllocator* allocator_;
  BodyTable* bodies_;
  std::vector<Ref> refs_;
  int32_t holes_ = 0;
};
