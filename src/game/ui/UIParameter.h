#pragma once
// Open arguments of a panel. A panel that needs arguments gets a subclass, made by the opener and
// kept by the registration for as long as the panel is open.
#include <memory>

class UIParameter {
 public:
  virtual ~UIParameter() = default;
};

using UIParameterPtr = std::shared_ptr<UIParameter>;
