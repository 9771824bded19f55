#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/java/JavaObject.h"

namespace eng {

// One argument or result crossing the bridge: null, boolean, int, long, float, double, text, object.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaObject>;

// The converted arguments of one interface call made by the Java side.
class JavaArgs {
 public:
  JavaArgs() = default;
  explicit JavaArgs(std::vector<JavaValue> values) : values_(std::move(values)) {}
  size_t Size() const { return values_.size(); }
  const JavaValue& operator[](size_t i) const;
  // Typed reads; a missing or differently typed argument reads as the default.
  std::string Text(size_t i) const;
  bool Flag(size_t i) const;
  int32_t Int(size_t i) const;
  int64_t Long(size_t i) const;
  float Float(size_t i) const;
  // Any argument as a Java object (texts and numbers boxed again).
  JavaObject Object(size_t i) const;
  bool IsNull(size_t i) const;

 private:
  std::vector<JavaValue> values_;
};

// Implements one named Java interface through java.lang.reflect.Proxy. The Java side's calls arrive
// on its own threads, by method name, through Invoke(); the native object stays alive while the
// Java proxy object is reachable on the Java side or a shared_ptr holds it here.
class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
 public:
  using Handler = std::function<JavaValue(const JavaArgs&)>;

  explicit JavaProxy(std::string interfaceName);
  virtual ~JavaProxy();
  JavaProxy(const JavaProxy&) = delete;
  JavaProxy& operator=(const JavaProxy&) = delete;

  const std::string& InterfaceName() const { return iface_; }  // slash form
  // The Java object implementing the interface (created on first use). The proxy must be owned by a
  // shared_ptr.
  JavaObject GetJavaObject();

  // Runs on the calling Java thread. The default looks up a handler bound with On().
  virtual JavaValue Invoke(std::string_view method, const JavaArgs& args);

  // Where proxies released by the Java garbage collector are destroyed. By default they are
  // destroyed on the collector's thread; the game hands them to its main thread instead.
  static void SetReleaseSink(std::function<void(std::shared_ptr<JavaProxy>)> sink);
  // Number of native proxies the Java side still holds.
  static size_t LiveCount();

 protected:
  // Binds an interface method to a handler; call only while constructing.
  void On(std::string method, Handler handler);

 private:
  std::string iface_;
  std::unordered_map<std::string, Handler> handlers_;
  std::mutex mu_;
  jweak weak_ = nullptr;  // the current Java proxy object, if still alive
};

}  // namespace eng
