// Base of everything the engine owns and others may point at (scene objects,
// components, scenes), and Ref<T>, a pointer that turns null once its target is
// gone. Game code keeps Ref<T> wherever the target may die first.
#pragma once
#include <memory>

namespace engine {

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
  std::weak_ptr<char> LifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

/// Weak pointer to an engine object: null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) life_ = p->LifeToken();
  }
  T* get() const { return p_ && !life_.expired() ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { p_ = nullptr; life_.reset(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
