/*
 * Demangles a runtime type name, then trims it to the bare class name.
 */
#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  // The demangled buffer comes from malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && text ? text.get() : type.name();
  // Drop namespaces and template arguments: only the class's own name.
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
  // Searched after the '<' cut, so a::Box<b::Item> gives Box, not "Item>".
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}
