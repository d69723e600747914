// StackAllocator: an arena for the arrays of one step, taken and given back
// in last-in, first-out order. It starts at 102400 bytes. A request that does
// not fit comes from the general heap and goes back there when freed; once
// every block is back, the arena grows to the most the step needed, so a
// running scene stops going to the heap after its first large step.
#pragma once

#include <cstdint>
#include <memory>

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
  int32_t Capacity() const { return capacity_; }

 private:
  struct Entry {
    char* data;
    int32_t size;
    bool usedMalloc;
  };
  void Grow();

  std::unique_ptr<char[]> data_;
  int32_t capacity_ = 0;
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
