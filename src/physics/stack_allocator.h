// StackAllocator: a 102400-byte arena for the arrays of one step, taken and
// given back in last-in, first-out order. A request that does not fit comes
// from the general heap and goes back there when freed.
#pragma once

#include <cstdint>

class StackAllocator {
 public:
  static constexpr int32_t kStackSize = 100 * 1024;
  static constexpr int32_t kMaxEntries = 32;

  StackAllocator() = default;
  ~StackAllocator();
  StackAllocator(const StackAllocator&) = delete;
  StackAllocator& operator=(const StackAllocator&) = delete;

  void* Allocate(int32_t size);
  // Gives back the most recent block (`p` must be it).
  void Free(void* p);

  int32_t Index() const { return index_; }
  int32_t Allocation() const { return allocation_; }
  int32_t MaxAllocation() const { return maxAllocation_; }
  int32_t EntryCount() const { return entryCount_; }

 private:
  struct Entry {
    char* data;
    int32_t size;
    bool usedMalloc;
  };
  alignas(16) char data_[kStackSize];
  int32_t index_ = 0;
  int32_t allocation_ = 0;
  int32_t maxAllocation_ = 0;
  Entry entries_[kMaxEntries];
  int32_t entryCount_ = 0;
};

// An array of T from the stack allocator, given back when it goes; declare
// them in the order they are taken so they are freed in the opposite order.
template <typename T>
class StackArray {
 public:
  StackArray(StackAllocator& allocator, int32_t count)
      : allocator_(allocator),
        data_(static_cast<T*>(allocator.Allocate(static_cast<int32_t>(sizeof(T)) * (count > 0 ? count : 1)))) {}
  ~StackArray() { allocator_.Free(data_); }
  StackArray(const StackArray&) = delete;
  StackArray& operator=(const StackArray&) = delete;
  T& operator[](int32_t i) { return data_[i]; }
  T* Data() { return data_; }

 private:
  StackAllocator& allocator_;
  T* data_;
};
