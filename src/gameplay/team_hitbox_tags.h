// Which hit boxes hurt whom: a victim's tag -> the tag of the boxes that hurt it.
#pragma once

#include <map>
#include <string>

const std::map<std::string, std::string>& TeamHitboxTagTable();
