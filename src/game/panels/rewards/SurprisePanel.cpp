#include "game/panels/rewards/SurprisePanel.h"

#include <functional>

#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "game/analytics/GlobalDrop.h"
#include "game/core/launch/GameManager.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"

namespace {
// The claim after a watched video; sent even when the panel has gone meanwhile, since the video
// was watched.
// `settle`, `refused` and `close` are the panel's guarded steps and do nothing once it has gone.
void Claim(int type, std::function<void()> settle, NetRefusedCallback refused, std::function<void()> close) {
  SurpriseRequest req;
  req.jingxi_type = type;
  net::Post<SurpriseResponse>(
      NetConst::GAIN_SUR_REWARD, req,
      [type, settle, close](const SurpriseResponse& r) {
        settle();
        Global::ShowCommonTips("领取红包成功");
        Global::ShowCommonEffs(r.reward, 0, r.golden);
        Global::CurrencyChangeDrop(SurprisePanel::DropKey(type), r.reward, 0, r.golden);
        GameManager::Instance()->UpdateUserdata(nullptr);
        close();
      },
      [settle](const std::string&) { settle(); }, std::move(refused));
}
}  // namespace

void SurprisePanel::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<SurprisePanelCtrl>(ctrl);
  if (auto* p = ParamAs<SurpriseParameter>(param)) jingxiType = p->jingxiType;
  NorvRNative::Instance()->SSTrack("harvest_surprised_crop_click");
  if (!mCtrl) return;
  // The rays behind the chest turn slowly while the panel is open; the tween dies with them.
  if (eng::SceneObject* rays = mCtrl->frame ? mCtrl->frame->FindChild("rays") : nullptr)
    eng::DOLocalRotate(rays, {0, 0, -360}, 12.f, eng::RotateMode::FastBeyond360)
        ->SetEase(eng::Ease::Linear)
        ->SetLoops(-1, eng::LoopType::Restart);
  mCtrl->close_btn->onClick.AddListener([] { UIManager::Instance()->CloseUI(kPanelName); });
  mCtrl->open_btn->onClick.AddListener([this] { OpenJingXiCallBack(); });
}

// A claim the server turns down says why and leaves the chest to be closed.
void SurprisePanel::OnRefused(int, const std::string& message) {
  watching = false;
  Global::ShowCommonTips(message);
}

void SurprisePanel::OpenJingXiCallBack() {
  if (watching) return;
  watching = true;
  const int type = jingxiType;
  Global::LoadAndShowAdv(
      AdId(type),
      [type, settle = std::function<void()>(Guard([this] { watching = false; })),
       refused = NetRefusedCallback(Guard([this](int status, const std::string& m) { OnRefused(status, m); })),
       close = std::function<void()>(Guard([] { UIManager::Instance()->CloseUI(kPanelName); }))](bool flag) {
        if (!flag) {
          settle();
          Global::ShowCommonTips("加载广告失败");
          return;
        }
        Claim(type, settle, refused, close);
      },
      false, EAdType::Reward);
}

void SurprisePanel::OnExit() { NorvRNative::Instance()->SSTrack("harvest_surprised_close_click"); }
