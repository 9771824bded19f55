#pragma once
// The wish dog's gift: after a rewarded video the server draws coins, a red packet or an item, shown
// by the reward panel.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/net/NetTools.h"
#include "game/net/RecordJson.h"
#include "game/net/Responses.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIControl.h"

namespace eng {
class Button;
}

class WishGiftsPanelCtrl : public UIControl {
 public:
  eng::Ref<eng::Button> close_btn, open_btn;
};

class WishGiftsPanel : public BaseUI {
  HS_PANEL(WishGiftsPanel)

 public:
  static constexpr int kVideoAd = 19;

  // What the gift was, for analytics (sent as JSON text).
  struct HopeDogReward {
    HS_FIELDS(HopeDogReward, (int, reward_id), (int, reward_num))
  };

  WishGiftsPanelCtrl* mCtrl = nullptr;
  bool watching = false;  // a video or the draw is under way: a second tap starts nothing

  void Init(UIControl* ctrl, UIParameterPtr param) override;
  void WatchVideoSucessCallBack();
  void OnRefused(int status, const std::string& message);
  // The draw after a watched video; also made when the panel has closed meanwhile. `failed` runs on
  // a transport failure, `refused` on this draw's refusal.
  static void Draw(NetFailCallback failed = nullptr, NetRefusedCallback refused = nullptr);
  // The drawn gift: its reward panel, the report, the currency effects and the player record.
  static void OnDrawn(const WishGiftsResponse& response);
};
