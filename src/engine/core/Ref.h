#pragma once
// Weak handles to scene objects and components: they read as missing once the target is destroyed,
// so a late answer, load or tween finds nothing instead of touching freed memory.
#include <memory>
#include <type_traits>

namespace eng {

// Base of everything a Ref can point at. The token dies with the object.
class Object {
 public:
  Object() : token_(std::make_shared<char>(0)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::weak_ptr<void> LifeToken() const { return token_; }

 private:
  friend class SceneObject;
  friend class Scene;
  // Called at the moment of destruction; handles read as missing from here on.
  void KillToken() { token_.reset(); }

  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p) token_ = static_cast<const Object*>(p)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.p_), token_(o.token_) {}

  T* Get() const { return (p_ && !token_.expired()) ? p_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    p_ = nullptr;
    token_.reset();
  }
  // Same target, alive or not.
  bool operator==(const Ref& o) const { return p_ == o.p_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  template <class U>
  friend class Ref;
  T* p_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace eng
