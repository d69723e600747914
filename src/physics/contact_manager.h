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
class Contact;
class GameObject;

class ContactManager {
 public:
  explicit ContactManager(BlockAllocator* allocator) : allocator_(allocator) {}

  // The pair search (SearchPairs), then AddPair for every record of the pair map in key order.
  void FindNewContacts();
  void AddPair(GameObject* a, GameObject* b);
  // Updates every contact from the head; returns false when a callback
  // replaced the Factory's live list (a scene load), which ends the pass.
  bool Collide();
  void Destroy(Contact* contact);
  // Ends every contact of the object, sending nothing.
  void DestroyContactsOf(GameObject& object);
  void DestroyAll();

  Contact* contactList = nullptr;
  int32_t contactCount = 0;

 private:
  // AddPair's tests before and after its look for an existing contact; the
  // second makes the contact and says whether it did.
  static bool Admits(const GameObject* a, const GameObject* b);
  bool Connect(GameObject* a, GameObject* b);
  // Whether a contact joins the two (either order).
  static bool Joined(const GameObject& a, const GameObject& b);

  BlockAllocator* allocator_;
};
