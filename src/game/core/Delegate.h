#pragma once
// A listener with an identity. Built from (object, member function) the identity is that pair, so
// Delegate(this, &Panel::OnData) built anew equals the one registered. A free function is its own
// identity; any other callable gets an identity of its own, shared by its copies.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

namespace delegate_detail {
// One counter for every callable type: a counter per type would hand two lambdas the same id.
inline uint64_t NextId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}
}  // namespace delegate_detail

template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  template <class C, class M>
  requires std::is_member_function_pointer_v<M C::*> Delegate(C* obj, M C::*method)
      : target_(obj), type_(&typeid(M C::*)) {
    static_assert(sizeof(method) <= sizeof(op_), "member pointer too large");
    std::memcpy(op_.data(), &method, sizeof(method));
    fn_ = [obj, method](const Args&... args) { (obj->*method)(args...); };
  }

  Delegate(void (*fn)(Args...)) : target_(reinterpret_cast<const void*>(fn)), type_(&typeid(fn)) {
    fn_ = [fn](const Args&... args) { fn(args...); };
  }

  template <class F>
  requires(std::is_invocable_v<F&, const Args&...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
           !std::is_convertible_v<F, void (*)(Args...)>) Delegate(F f)
      : target_(nullptr), type_(&typeid(Delegate)), fn_(std::move(f)) {
    const uint64_t id = delegate_detail::NextId();
    std::memcpy(op_.data(), &id, sizeof(id));
  }

  void operator()(const Args&... args) const {
    if (fn_) fn_(args...);
  }
  explicit operator bool() const { return bool(fn_); }

  bool operator==(const Delegate& o) const { return target_ == o.target_ && type_ == o.type_ && op_ == o.op_; }

 private:
  const void* target_ = nullptr;
  const std::type_info* type_ = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> op_{};
  std::function<void(const Args&...)> fn_;
};
