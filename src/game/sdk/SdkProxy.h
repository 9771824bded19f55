#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/java/JavaProxy.h"
#include "game/sdk/SdkTasks.h"

// Base of the SDK's callback proxies: an interface method does nothing on the Java thread but
// queue its work for the main thread.
class SdkProxy : public eng::JavaProxy {
 public:
  using eng::JavaProxy::JavaProxy;

 protected:
  // Binds `method` so that `work(args)` runs on the main thread.
  void OnMain(std::string method, std::function<void(const eng::JavaArgs&)> work) {
    On(std::move(method), [this, work = std::move(work)](const eng::JavaArgs& args) {
      // The task keeps the proxy alive even if Java lets go of it first.
      PushMainThreadTask([self = shared_from_this(), work, args] { work(args); });
      return eng::JavaValue{};
    });
  }
  // Binds `method` to a handler field without arguments.
  void OnMainCall(std::string method, std::function<void()>* handler) {
    OnMain(std::move(method), [handler](const eng::JavaArgs&) {
      if (*handler) (*handler)();
    });
  }
};

// Runs a handler if one is present.
template <class F, class... A>
void InvokeIf(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}
