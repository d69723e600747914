/*
 * Fills the factory's prototype map from a table, testing the name before calling make, so a
 * repeated name builds no object.
 */
#include "scene/behaviour_registry.h"

#include "core/factory.h"
#include "core/mono_behaviour.h"

size_t RegisterBehaviourTable(Factory& factory, const BehaviourRegistration* table, size_t count) {
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (factory.behaviourPrototypes.count(table[i].name)) continue;
    if (factory.RegisterBehaviour(table[i].name, table[i].make())) ++kept;
  }
  return kept;
}
