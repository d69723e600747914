// ObjectHandle: how anything keeps another object across frames. It holds the
// object's unique id and resolves to nothing once the object is gone (swept,
// scene loaded, undone), so a stale handle is detected, never dereferenced.
#pragma once

#include <cstdint>

class GameObject;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  explicit ObjectHandle(const GameObject* object);
  // The live object, or null when it is gone (or the handle is empty).
  GameObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  GameObject* operator->() const { return Get(); }
  bool Empty() const { return uid_ == 0; }
  void Reset() { uid_ = 0; }
  bool operator==(const ObjectHandle& o) const { return uid_ == o.uid_; }

 private:
  uint64_t uid_ = 0;
};
