#pragma once
// The tips layer: floating toasts and the flying-currency reward effect. Opened once at start-up
// and never closed.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/ui/BaseUI.h"
#include "game/ui/CurrencyTarget.h"
#include "game/ui/UIControl.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

struct CurrencyEff {
  CurrencyEff(int coin, int hong, int gold) : coinNum(coin), hongNum(hong), goldNum(gold) {}
  int coinNum;
  int hongNum;
  int goldNum;
};

class CommonTipsCtrl : public UIControl {
 public:
  eng::Ref<eng::Image> tips_img;  // toast template; its first child is the label
  eng::Ref<eng::Image> fly_img;   // red packet
  eng::Ref<eng::Image> coin_img;
  eng::Ref<eng::Image> gold_img;  // yuanbao
  eng::Ref<eng::Text> tips_txt;
};

class CommonTips : public BaseUI {
  HS_PANEL(CommonTips)

 public:
  CommonTipsCtrl* mCtrl = nullptr;
  std::deque<std::string> msgList;
  float msginterval = 0.25f;
  float msgcountDown = 0;
  float effinterval = 0.1f;
  float effinterval2 = 0.2f;
  CurrencyTarget* mainPanel = nullptr;
  std::deque<CurrencyEff> currencyEffsQueue;
  bool isPlayingEff = false;

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void OnExit() override;

  void ShowCommonTips(const std::string& text) { msgList.push_back(text); }
  void AddCurrencyEff(CurrencyEff currencyEff) { currencyEffsQueue.push_back(currencyEff); }

  void update();

 private:
  // Toasts still rising, oldest first: a new one starts below the lowest so none covers another.
  std::vector<eng::Ref<eng::SceneObject>> toasts;
  float NextToastY(float baseY, float height);
  void ShowOneTip();
  void ShowCurrencyEff(CurrencyEff eff);
  eng::Task PlayEff(CurrencyEff eff);
};
