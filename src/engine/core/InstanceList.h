#pragma once
// The live instances of a component type, in the order they woke (cameras, canvases, world
// sprites are looked up and drawn from it). The type derives from InstanceList<itself>, enlists
// in Awake and leaves in OnDestroy.
#include <vector>

namespace eng {

template <class T>
class InstanceList {
 public:
  static const std::vector<T*>& All() { return Items(); }

 protected:
  static void Enlist(T* t) { Items().push_back(t); }
  static void Delist(T* t) { std::erase(Items(), t); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace eng
