#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Resolves widget-holder fields to nodes of the instance being built.
class Binder {
 public:
  Binder(std::string address, SceneObject* root) : address_(std::move(address)), root_(root) {}

  // The node named `nodeName` at or below `scope` (depth first), or null.
  static SceneObject* FindNode(SceneObject* scope, std::string_view nodeName);

  // Binds `field` to component T on the node named after the field (or data.fields[field]).
  template <class T>
  bool Bind(Ref<T>& field, const std::string& fieldName, SceneObject* scope, const nlohmann::json& data = {}) {
    SceneObject* node = Node(fieldName, scope, data);
    if (!node) return false;
    T* c = node->GetComponent<T>();
    if (!c) return Fail(fieldName, "node \"" + node->Name() + "\" has no " + TypeLabel<T>());
    field = Ref<T>(c);
    return true;
  }
  // Binds to the node itself.
  bool BindObject(Ref<SceneObject>& field, const std::string& fieldName, SceneObject* scope,
                  const nlohmann::json& data = {});
  // A list field: data[fieldName] is a list of node names.
  template <class T>
  bool BindList(std::vector<Ref<T>>& field, const std::string& fieldName, SceneObject* scope,
                const nlohmann::json& data) {
    field.clear();
    auto it = data.find(fieldName);
    if (it == data.end() || !it->is_array()) return Fail(fieldName, "needs a list of node names");
    for (const auto& n : *it) {
      if (!n.is_string()) return Fail(fieldName, "needs a list of node names");
      SceneObject* node = FindNode(scope, n.get<std::string>());
      if (!node) return Fail(fieldName, "no node named \"" + n.get<std::string>() + "\"");
      T* c = node->GetComponent<T>();
      if (!c) return Fail(fieldName, "node \"" + node->Name() + "\" has no " + TypeLabel<T>());
      field.emplace_back(c);
    }
    return true;
  }

  // Any field kind, picked by the field's type (what HS_BIND expands to).
  template <class T>
  bool BindField(Ref<T>& field, const std::string& fieldName, SceneObject* scope, const nlohmann::json& data) {
    return Bind(field, fieldName, scope, data);
  }
  bool BindField(Ref<SceneObject>& field, const std::string& fieldName, SceneObject* scope,
                 const nlohmann::json& data) {
    return BindObject(field, fieldName, scope, data);
  }
  template <class T>
  bool BindField(std::vector<Ref<T>>& field, const std::string& fieldName, SceneObject* scope,
                 const nlohmann::json& data) {
    return BindList(field, fieldName, scope, data);
  }

  bool Fail(const std::string& field, const std::string& what);
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Address() const { return address_; }
  SceneObject* Root() const { return root_; }

 private:
  SceneObject* Node(const std::string& fieldName, SceneObject* scope, const nlohmann::json& data);
  template <class T>
  static std::string TypeLabel() {
    std::string n = typeid(T).name();
    // Itanium names look like "N3eng6ButtonE"; keep the last identifier for the message.
    std::string out, cur;
    for (size_t i = 0; i < n.size();) {
      if (isdigit(static_cast<unsigned char>(n[i]))) {
        size_t len = 0;
        while (i < n.size() && isdigit(static_cast<unsigned char>(n[i]))) len = len * 10 + (n[i++] - '0');
        out = n.substr(i, len);
        i += len;
      } else {
        ++i;
      }
    }
    return out.empty() ? n : out;
  }
  std::string address_;
  SceneObject* root_;
  std::string error_;
};

// What a component factory sees while an instance is built.
class BuildContext {
 public:
  const std::string& Address() const { return address_; }
  const TemplateNode& Node() const { return *node_; }
  TemplatePtr Source() const { return source_; }
  // Runs after the whole instance exists (bindings to other nodes).
  void AfterBuild(std::function<void(Binder&)> fn) { after_.push_back(std::move(fn)); }
  // Leaves a child node unbuilt (a list's cell prototype that the component builds itself).
  void SkipChild(const std::string& name) { skip_.insert(name); }
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }

 private:
  friend struct BuildAccess;
  std::string address_;
  const TemplateNode* node_ = nullptr;
  TemplatePtr source_;
  std::vector<std::function<void(Binder&)>> after_;
  std::set<std::string> skip_;
  std::string error_;
};

// Makes a component of a template "type" on an object from its data; null = the data is wrong
// (the factory calls ctx.Fail with the reason).
using ComponentFactory = std::function<Component*(SceneObject&, const nlohmann::json&, BuildContext&)>;

class ComponentRegistry {
 public:
  static void Register(const std::string& type, ComponentFactory f);
  static const ComponentFactory* Find(const std::string& type);
  // Tools that show templates without the game's code (the screenshot command) take unknown types
  // with this instead of failing; the game leaves it unset, so a typo fails loudly.
  static void SetUnknownTypeFactory(ComponentFactory f);
  static const ComponentFactory* UnknownTypeFactory();
  static std::vector<std::string> Types();
};

// A template type that adds a T to its object, lets `setup` read the component's own data, and
// binds the T's fields once the whole instance exists (other nodes are built by then). The binding
// is skipped when the T is gone before that.
template <class T>
using BoundBinder = std::function<void(T&, Binder&, const nlohmann::json&)>;
template <class T>
using BoundSetup = std::function<void(T&, const nlohmann::json&)>;

template <class T>
void RegisterBound(const std::string& type, BoundBinder<T> bind, BoundSetup<T> setup = nullptr) {
  ComponentRegistry::Register(type,
                              [bind = std::move(bind), setup = std::move(setup)](
                                  SceneObject& obj, const nlohmann::json& data, BuildContext& ctx) -> Component* {
                                T* c = obj.AddComponent<T>();
                                if (setup) setup(*c, data);
                                if (bind) {
                                  Ref<T> ref(c);
                                  ctx.AfterBuild([ref, bind, data](Binder& b) {
                                    if (T* t = ref.Get()) bind(*t, b, data);
                                  });
                                }
                                return c;
                              });
}

}  // namespace eng

// HS_BIND(holder, binder, data, a_btn, b_txt, …) binds each listed field of `holder` to the node of
// the same name below the binder's root, in the order given; HS_BIND_IN takes the scope to search.
// The first failure is the one the binder reports, as with hand-written Bind calls.
#define HS_BIND(holder, binder, data, ...) HS_BIND_IN(holder, binder, (binder).Root(), data, __VA_ARGS__)
#define HS_BIND_IN(holder, binder, scope, data, ...)                         \
  do {                                                                       \
    HS_BIND_EXPAND_(HS_BIND_EACH_(holder, binder, scope, data, __VA_ARGS__)) \
  } while (0)

// Repeated rescans let the list recurse (up to 256 fields).
#define HS_BIND_PARENS_ ()
#define HS_BIND_EXPAND_(...) HS_BIND_EXPAND4_(HS_BIND_EXPAND4_(HS_BIND_EXPAND4_(HS_BIND_EXPAND4_(__VA_ARGS__))))
#define HS_BIND_EXPAND4_(...) HS_BIND_EXPAND3_(HS_BIND_EXPAND3_(HS_BIND_EXPAND3_(HS_BIND_EXPAND3_(__VA_ARGS__))))
#define HS_BIND_EXPAND3_(...) HS_BIND_EXPAND2_(HS_BIND_EXPAND2_(HS_BIND_EXPAND2_(HS_BIND_EXPAND2_(__VA_ARGS__))))
#define HS_BIND_EXPAND2_(...) HS_BIND_EXPAND1_(HS_BIND_EXPAND1_(HS_BIND_EXPAND1_(HS_BIND_EXPAND1_(__VA_ARGS__))))
#define HS_BIND_EXPAND1_(...) __VA_ARGS__
#define HS_BIND_EACH_(holder, binder, scope, data, field, ...) \
  (binder).BindField((holder).field, #field, (scope), (data)); \
  __VA_OPT__(HS_BIND_AGAIN_ HS_BIND_PARENS_(holder, binder, scope, data, __VA_ARGS__))
#define HS_BIND_AGAIN_() HS_BIND_EACH_
