// UidTable: the live objects by handle id, as the Factory keeps them.
//
// Every handle resolves through it and every object made or ended changes
// it, thousands at a time in a load or a sweep. Ids are handed out in
// ascending order and objects made together have neighbouring ids, so the
// table is paged by id: a page holds the objects of 512 consecutive ids
// side by side, and a small open table finds the page. A load or a sweep
// then walks the pages front to back, where a hash of each id would land on
// a new cache line every time. A page goes when its last object does.
// Ids are never 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GameObject;

class UidTable {
 public:
  UidTable() = default;
  UidTable(const UidTable&) = delete;
  UidTable& operator=(const UidTable&) = delete;
  ~UidTable() {
    for (const Slot& s : slots_) delete s.page;
  }

  GameObject* Find(uint64_t uid) const {
    const Page* page = PageOf(uid >> kPageBits);
    return page ? page->objects[uid & kPageMask] : nullptr;
  }

  // Adds or replaces the object of `uid` (not 0).
  void Insert(uint64_t uid, GameObject* object) {
    const uint64_t number = uid >> kPageBits;
    Page* page = PageOf(number);
    if (!page) page = AddPage(number);
    GameObject*& entry = page->objects[uid & kPageMask];
    if (!entry) ++page->count;
    entry = object;
    if (!entry) --page->count;
  }

  void Erase(uint64_t uid) {
    const uint64_t number = uid >> kPageBits;
    Page* page = PageOf(number);
    if (!page) return;
    GameObject*& entry = page->objects[uid & kPageMask];
    if (!entry) return;
    entry = nullptr;
    if (--page->count == 0) RemovePage(number);
  }

 private:
  static constexpr unsigned kPageBits = 9;
  static constexpr uint64_t kPageMask = (uint64_t{1} << kPageBits) - 1;
  struct Page {
    GameObject* objects[std::size_t{1} << kPageBits] = {};
    std::size_t count = 0;
  };
  // The pages by page number + 1 (0 marks an empty slot): linear probing,
  // entries moved back on removal instead of tombstones.
  struct Slot {
    uint64_t key = 0;
    Page* page = nullptr;
  };

  std::size_t Home(uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  Page* PageOf(uint64_t number) const {
    // Runs of neighbouring ids ask for one page over and over.
    if (lastPage_ && lastNumber_ == number) return lastPage_;
    if (count_ == 0) return nullptr;
    const uint64_t key = number + 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.key == key) {
        lastNumber_ = number;
        lastPage_ = s.page;
        return s.page;
      }
      if (s.key == 0) return nullptr;
    }
  }

  Page* AddPage(uint64_t number) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    auto page = std::make_unique<Page>();
    Place(Slot{number + 1, page.get()});
    ++count_;
    return page.release();
  }

  void Place(const Slot& slot) {
    std::size_t i = Home(slot.key);
    while (slots_[i].key != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }

  void RemovePage(uint64_t number) {
    const uint64_t key = number + 1;
    std::size_t i = Home(key);
    while (slots_[i].key != key) i = (i + 1) & mask_;
    delete slots_[i].page;
    if (lastNumber_ == number) lastPage_ = nullptr;
    // Close the gap: later entries of the run whose home lies at or before
    // the hole move into it, so every search still meets its entry before
    // an empty slot.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].key);
      if (((j - home) & mask_) >= ((j - hole) & mask_)) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = Slot{};
    --count_;
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (const Slot& s : old) {
      if (s.key != 0) Place(s);
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
  std::size_t count_ = 0;  // pages
  mutable uint64_t lastNumber_ = 0;
  mutable Page* lastPage_ = nullptr;
};
