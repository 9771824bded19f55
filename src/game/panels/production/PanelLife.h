#pragma once
// Answers, adverts and loads can arrive after a panel closed (its logic object is gone at once, its
// widgets at the end of the frame). Callbacks take a Life token and do nothing once it has expired.
#include <memory>
#include <utility>

class PanelLife {
 public:
  using Token = std::weak_ptr<const char>;
  Token Get() const { return alive_; }

  // `fn` wrapped so that it runs only while the owner lives.
  template <class F>
  auto Guard(F fn) const {
    return [token = Get(), fn = std::move(fn)](auto&&... args) {
      if (!token.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<const char> alive_ = std::make_shared<const char>(0);
};
