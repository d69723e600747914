#include "physics/stack_allocator.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

StackAllocator::~StackAllocator() {
  // A step always gives its blocks back; only an aborted one could leave any.
  while (entryCount_ > 0) Free(entries_[entryCount_ - 1].data);
}

void* StackAllocator::Allocate(int32_t size) {
  if (entryCount_ >= kMaxEntries) throw std::logic_error("StackAllocator: too many blocks at once");
  // Keep every block aligned for the largest element the step stores.
  const int32_t rounded = (size + 15) & ~15;
  Entry& entry = entries_[entryCount_];
  entry.size = rounded;
  if (!data_) Grow();
  if (index_ + rounded > capacity_) {
    entry.data = static_cast<char*>(std::malloc(static_cast<size_t>(rounded)));
    if (!entry.data) throw std::bad_alloc();
    entry.usedMalloc = true;
  } else {
    entry.data = data_.get() + index_;
    entry.usedMalloc = false;
    index_ += rounded;
  }
  allocation_ += rounded;
  if (allocation_ > maxAllocation_) maxAllocation_ = allocation_;
  ++entryCount_;
  return entry.data;
}

void StackAllocator::Free(void* p) {
  if (entryCount_ == 0) return;
  Entry& entry = entries_[entryCount_ - 1];
  if (entry.data != p) throw std::logic_error("StackAllocator: blocks freed out of order");
  if (entry.usedMalloc) {
    std::free(p);
  } else {
    index_ -= entry.size;
  }
  allocation_ -= entry.size;
  --entryCount_;
  if (entryCount_ == 0 && maxAllocation_ > capacity_) Grow();
}

void StackAllocator::Grow() {
  // new[] of char is aligned for any fundamental type, which covers the
  // 16-byte rounding of the blocks.
  const int32_t size = maxAllocation_ > kStackSize ? maxAllocation_ : kStackSize;
  data_.reset(new char[static_cast<size_t>(size)]);
  capacity_ = size;
}
