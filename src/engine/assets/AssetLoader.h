#pragma once
#include <functional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"

namespace eng {

// Where an instance came from, so it can be copied (pools) and released.
class TemplateSource : public Component {
 public:
  TemplatePtr source;
  const TemplateNode* node = nullptr;
  bool root = false;
};

// Templates by address. Instantiate() never completes inside the call: the object is built and
// handed over in a later Poll() (once a frame). A callback whose parent is gone by then is dropped.
class AssetLoader {
 public:
  using ObjectCallback = std::function<void(SceneObject*)>;
  using TemplateCallback = std::function<void(TemplatePtr)>;

  static void LoadTemplate(const std::string& address, TemplateCallback cb);
  // parent null = the top level of the scene. The callback gets null after an error.
  static void Instantiate(const std::string& address, SceneObject* parent, ObjectCallback cb);

  // Synchronous forms for tools, tests and lists that build cells from a prototype node.
  static TemplatePtr LoadTemplateNow(const std::string& address, std::string* error);
  static SceneObject* InstantiateNow(const std::string& address, SceneObject* parent, std::string* error);
  static SceneObject* Build(const TemplatePtr& tpl, const TemplateNode& node, SceneObject* parent, std::string* error);
  // A fresh copy of an instance (or of any node of one), rebuilt from its template.
  static SceneObject* Clone(SceneObject* obj, SceneObject* parent, std::string* error);

  // Destroys an instance (deferred, like every destruction).
  static void Release(SceneObject* instance);
  // Forgets a cached template.
  static void ReleaseTemplate(const std::string& address);
  static void ClearCache();

  static void Poll();
  static bool Idle();
  static const std::string& LastError();
};

}  // namespace eng
