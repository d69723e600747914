// Behaviour prototype registry: the mechanism. The table itself (names,
// classes, constructor arguments, in registration order) lives in app, which
// knows every behaviour type; readers clone the prototypes by name.
#pragma once

#include <cstddef>

class Factory;
class MonoBehaviour;

struct BehaviourRegistration {
  const char* name;
  MonoBehaviour* (*make)();
};

// Registers each entry in order; a name already present keeps its first
// prototype (the later entry is not even built). Returns the number kept.
size_t RegisterBehaviourTable(Factory& factory, const BehaviourRegistration* table, size_t count);
