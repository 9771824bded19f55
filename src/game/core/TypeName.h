#pragma once
// The plain class name of a type ("UIManager"), used to name singleton objects.
#include <string>
#include <typeinfo>

std::string DemangledName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}
