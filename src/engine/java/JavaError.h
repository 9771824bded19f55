#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// A Java exception or a JNI lookup failure, raised at the C++ call site.
class JavaError : public std::runtime_error {
 public:
  explicit JavaError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace eng
