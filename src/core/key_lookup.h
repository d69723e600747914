// KeyLookup: a setter table of a component kind, looked up by the key as it
// stands in the line.
//
// A kind's table is built once from string literals and asked for each line
// of each block a scene holds, so it is an open table keyed by the key's
// length and a few of its characters: a lookup is a probe or two and one
// comparison, where a tree of strings compares at every level.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

template <typename Value>
class KeyLookup {
 public:
  using Entry = std::pair<std::string_view, Value>;

  KeyLookup(std::initializer_list<std::pair<const char*, Value>> entries) {
    std::size_t size = 16;
    while (size < entries.size() * 4) size *= 2;
    mask_ = size - 1;
    slots_.assign(size, -1);
    entries_.reserve(entries.size());
    for (const auto& [key, value] : entries) {
      const std::string_view k(key);
      if (Find(k)) continue;  // the first of a repeated key counts, as in a map built from a list
      entries_.emplace_back(k, value);
      std::size_t at = Hash(k) & mask_;
      while (slots_[at] >= 0) at = (at + 1) & mask_;
      slots_[at] = static_cast<int>(entries_.size() - 1);
    }
  }

  const Entry* find(std::string_view key) const { return Find(key); }
  const Entry* end() const { return nullptr; }

 private:
  static std::size_t Hash(std::string_view k) {
    if (k.empty()) return 0;
    return k.size() * 131u + static_cast<unsigned char>(k[0]) * 31u +
           static_cast<unsigned char>(k[k.size() / 2]) * 7u + static_cast<unsigned char>(k.back());
  }

  const Entry* Find(std::string_view key) const {
    for (std::size_t at = Hash(key) & mask_;; at = (at + 1) & mask_) {
      const int index = slots_[at];
      if (index < 0) return nullptr;
      const Entry& e = entries_[static_cast<std::size_t>(index)];
      if (e.first == key) return &e;
    }
  }

  std::vector<Entry> entries_;
  std::vector<int> slots_;
  std::size_t mask_ = 0;
};
