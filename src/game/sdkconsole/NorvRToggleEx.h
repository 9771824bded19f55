#pragma once
// One result row of the automatic run: the toggle says the function has started, the label shows
// its outcome.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Text;
class Toggle;
}  // namespace eng

class NorvRToggleEx : public eng::Component {
 public:
  static constexpr const char* kPass = "通过";
  static constexpr const char* kUnPass = "未通过";
  static constexpr const char* kUnTest = "未测试";

  eng::Ref<eng::Toggle> tog;
  eng::Ref<eng::Text> txtResult;

  void Start() override { SetUnTest(); }
  void SetIsOn(bool on);
  bool IsOn() const;
  void SetResult(const std::string& text);  // grey
  void SetPass();                           // green
  void SetUnPass();                         // red
  void SetUnTest();
  const std::string& Result() const { return result_; }

 private:
  void Show(const std::string& text, const char* colour);
  std::string result_;
};
