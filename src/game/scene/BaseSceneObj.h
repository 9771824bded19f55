#pragma once
// Logic half of a world object; the registry creates it and hands it the template's holder.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"

class SceneObjControl : public eng::Component {
 public:
  enum class EObjtype { BUILDING = 100, NPC = 500 };
  EObjtype Index = EObjtype::BUILDING;
};

class BaseSceneObj {
 public:
  virtual ~BaseSceneObj() = default;
  int Index = 0;

  // The class name; the world object's name is the part before the first capital "L".
  virtual const char* ClassName() const = 0;
  std::string ObjName() const {
    std::string n = ClassName();
    auto pos = n.find('L');
    return pos == std::string::npos ? n : n.substr(0, pos);
  }

  virtual void Init(SceneObjControl* ctrl) {}
  virtual void Init() {}
  virtual void OnExit() {}

  // Operations callable by name (TriggerObjMethod).
  std::map<std::string, std::function<void()>> methods;
};
