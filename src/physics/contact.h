// Contact: two objects whose collider boxes overlap. Keeps the pair's
// manifold from step to step, knows whether the shapes touch, and turns
// changes of that into the collision or trigger callbacks of both objects'
// behaviours. Contacts live in the world's BlockAllocator; the contact
// manager makes, updates and ends them.
#pragma once

#include <cstdint>

#include "physics/manifold.h"

class GameObject;
class Transform;
class BlockAllocator;
class Contact;

struct ContactEdge {
  GameObject* other = nullptr;
  Contact* contact = nullptr;
  ContactEdge* prev = nullptr;
  ContactEdge* next = nullptr;
};

class Contact {
 public:
  enum Flags : uint32_t { kIslandFlag = 1, kTouchingFlag = 2 };

  virtual void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) {}
  virtual ~Contact() = default;

  // The contact of the kind registered for A's and B's shapes (A and B
  // swapped so a box comes first), or null when the pair has no kind.
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  static void Destroy(Contact* contact, BlockAllocator* allocator);

  // Evaluates the pair and sends enter, stay or exit to both objects.
  void Update();
  // The exit sent when the boxes separate (only after an enter); clears began.
  void SendSeparationExit();
  // Both may load a scene through a callback; the contact manager checks the
  // Factory's generation afterwards and touches this contact no more.
  bool IsTouching() const { return (flags & kTouchingFlag) != 0; }
  bool IsTriggerPair() const;

  uint8_t began = 0;
  uint32_t flags = 0;
  Contact* prev = nullptr;
  Contact* next = nullptr;
  ContactEdge nodeA;
  ContactEdge nodeB;
  GameObject* objectA = nullptr;
  GameObject* objectB = nullptr;
  Manifold manifold;
  float friction = 0.0f;
  float restitution = 0.0f;
  float tangentSpeed = 0.0f;

 protected:
  Contact(GameObject* a, GameObject* b) : objectA(a), objectB(b) {}
};

class PolygonContact : public Contact {
 public:
  PolygonContact(GameObject* a, GameObject* b) : Contact(a, b) {}
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) override;
};

class PolygonAndCircleContact : public Contact {
 public:
  PolygonAndCircleContact(GameObject* a, GameObject* b) : Contact(a, b) {}
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  static void Destroy(Contact* contact, BlockAllocator* allocator);
  void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) override;
};

class CircleContact : public Contact {
 public:
  CircleContact(GameObject* a, GameObject* b) : Contact(a, b) {}
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  static void Destroy(Contact* contact, BlockAllocator* allocator);
  void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) override;
};

// True when both objects are active and their collider boxes overlap
// (boxes that only share an edge overlap).
bool TestOverlap(const GameObject& a, const GameObject& b);
