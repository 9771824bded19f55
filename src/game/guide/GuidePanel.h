#pragma once
// The tutorial's overlay panel: the dimmed screen with its cut-out, the speech bubble, the pointing
// hand with its caption and animation, and the continue and skip buttons. Open from the first step
// to the end of the tutorial.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"
#include "game/guide/GuideInfo.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"
#include "game/ui/UIParameter.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng
class GuideController;

class GuideParameter : public UIParameter {
 public:
  explicit GuideParameter(GuideInfo i) : info(std::move(i)) {}
  GuideInfo info;
};

class GuidePanelCtrl : public UIControl {
 public:
  eng::Ref<eng::SceneObject> point_obj;  // hand group
  eng::Ref<eng::SceneObject> bg_obj;     // bubble
  eng::Ref<eng::SceneObject> nextTxt_btn;
  eng::Ref<GuideController> mask;
  eng::Ref<eng::Text> des_txt;
  eng::Ref<eng::Text> finger_txt;
  eng::Ref<eng::Button> next_btn;
  eng::Ref<eng::Button> skip_btn;
  eng::Ref<eng::Image> finger_img;
  eng::Ref<eng::RectTransform> reset;

  // Keeps the hand on its target while it moves (a scrolled list, a late layout).
  std::function<void()> follow;
  void Update() override {
    if (follow) follow();
  }
};

class GuidePanel : public BaseUI {
  HS_PANEL(GuidePanel)

 public:
  static constexpr float kOriginY = -100;
  static constexpr float kRotate = 15;

  GuidePanelCtrl* mCtrl = nullptr;
  GuideInfo info;
  eng::Vec3 OriginPos{0, kOriginY, 0};
  float rotatevalue = kRotate;
  eng::SequencePtr mySequence;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  void ShowGuide(const GuideInfo& step);
  void Reset();
  void ShowSkipButton();

  // The bubble's vertical offset for a panel height (the design height is 1624).
  static float BubbleOffset(float panelHeight, int deviation);

 private:
  void PlaceBubble(const GuideInfo& step);
  // Whether the bubble, centred at height y of the panel, would lie over the step's target.
  bool BubbleCovers(const GuideInfo& step, float y) const;
  void SetupHand(const GuideInfo& step);
  void PlaceHand();
  void PlayHand();
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};
