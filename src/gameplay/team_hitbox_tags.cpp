/*
 * Builds a fixed lookup table on the first call and shares it by reference.
 */
#include "gameplay/team_hitbox_tags.h"

const std::map<std::string, std::string>& TeamHitboxTagTable() {
  static const std::map<std::string, std::string> table = {{"ENEMY", "HITBOXTOENEMY"}, {"PLAYER", "HITBOXTOPLAYER"}};
  return table;
}
