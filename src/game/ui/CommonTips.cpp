#include "game/ui/CommonTips.h"

#include <algorithm>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/Timer.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/core/resource/MusicManager.h"
#include "game/core/resource/PoolManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITweens.h"

namespace {
constexpr float kToastRise = 300;
constexpr float kToastSeconds = 3;
constexpr int kWaves = 3;
constexpr float kToastGap = 8;
}  // namespace

void CommonTips::Init(UIControl* ctrl, UIParameterPtr param) {
  mCtrl = Adopt<CommonTipsCtrl>(ctrl);
  Timer::AddUpdate("CommonTips", [this] { update(); });
}

void CommonTips::OnExit() { Timer::RemoveUpdate("CommonTips"); }

void CommonTips::update() {
  msgcountDown -= static_cast<float>(eng::Time::deltaTime());
  if (msgcountDown <= 0 && !msgList.empty()) {
    ShowOneTip();
    msgcountDown = msginterval;
  }
  if (!currencyEffsQueue.empty() && !isPlayingEff) {
    CurrencyEff eff = currencyEffsQueue.front();
    currencyEffsQueue.pop_front();
    ShowCurrencyEff(eff);
  }
}

// A quarter second apart, a toast has risen only 25 units, far less than its own height. Each new
// toast therefore starts one toast (and a gap) below the lowest one still on screen, and all rise
// at the same speed, so they stay apart and readable; the floor keeps a long burst on screen.
float CommonTips::NextToastY(float baseY, float height) {
  std::erase_if(toasts, [](const eng::Ref<eng::SceneObject>& t) { return !t; });
  float y = baseY;
  for (const auto& t : toasts) y = std::min(y, t->GetTransform().localPosition.y - height - kToastGap);
  if (auto* layer = eng::RectOf(uIControl->Owner())) {
    const float floor = -layer->Height() / 2 + height;
    if (layer->Height() > 0) y = std::max(y, std::min(baseY, floor));
  }
  return y;
}

void CommonTips::ShowOneTip() {
  std::string text = std::move(msgList.front());
  msgList.pop_front();
  eng::Image* tpl = mCtrl ? mCtrl->tips_img.Get() : nullptr;
  if (!tpl) return;
  std::string error;
  eng::SceneObject* clone = eng::AssetLoader::Clone(tpl->Owner(), uIControl->Owner(), &error);
  if (!clone) {
    eng::Log::Error("CommonTips: toast could not be made: " + error);
    return;
  }
  eng::Text* label = clone->GetChild(0) ? clone->GetChild(0)->GetComponent<eng::Text>() : nullptr;
  if (label) label->SetText(text);
  clone->SetActive(true);
  const float baseY = tpl->Owner()->GetTransform().localPosition.y;
  const auto* rect = eng::RectOf(tpl->Owner());
  const float height = rect && rect->Height() > 0 ? rect->Height() : rect ? rect->SizeDelta().y : 0;
  const float startY = NextToastY(baseY, height);
  clone->GetTransform().localPosition.y = startY;
  // The rise eases out, so a younger toast would catch up with the one above it: it is held a
  // toast below that one instead. Older tweens step first, so the one above has moved already.
  eng::Ref<eng::SceneObject> above = toasts.empty() ? eng::Ref<eng::SceneObject>() : toasts.back();
  toasts.emplace_back(clone);
  eng::Ref<eng::SceneObject> self(clone);
  const float spacing = height + kToastGap;
  eng::DOFloat(
      eng::RectOf(clone), [self] { return self ? self->GetTransform().localPosition.y : 0.f; },
      [self, above, spacing](float y) {
        if (!self) return;
        if (above && above->ActiveInHierarchy()) y = std::min(y, above->GetTransform().localPosition.y - spacing);
        self->GetTransform().localPosition.y = y;
      },
      startY + kToastRise, kToastSeconds)
      ->Play();
  // The fade starts slowly, so a toast stays readable for most of its rise and goes near its end.
  if (auto* img = clone->GetComponent<eng::Image>())
    uitween::FadeTo(img, 0, kToastSeconds)->SetEase(eng::Ease::InQuad)->Play();
  if (label) uitween::FadeTo(label, 0, kToastSeconds)->SetEase(eng::Ease::InQuad)->Play();
  eng::Ref<eng::SceneObject> ref(clone);
  eng::Tween::Create(
      kToastSeconds, [] {}, [](float, float) {})
      ->OnComplete([ref] {
        if (eng::SceneObject* o = ref.Get()) eng::SceneObject::Destroy(o);
      })
      ->Play();
}

void CommonTips::ShowCurrencyEff(CurrencyEff eff) {
  // Looked up each time: the main panel arrives after the tips layer.
  mainPanel = dynamic_cast<CurrencyTarget*>(UIManager::Instance()->GetUI("MainPanel"));
  if (!mainPanel) return;  // no balances to fly to yet: the effect is dropped
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::UI, PlayEff(eff));
}

eng::Task CommonTips::PlayEff(CurrencyEff eff) {
  if (eff.coinNum <= 0 && eff.hongNum <= 0 && eff.goldNum <= 0) co_return;
  isPlayingEff = true;
  struct Lane {
    E_CurrencyType type;
    int amount;
    eng::Ref<eng::Image> icon;
  };
  const Lane lanes[] = {{E_CurrencyType::Coin, eff.coinNum, mCtrl->coin_img},
                        {E_CurrencyType::RedPacket, eff.hongNum, mCtrl->fly_img},
                        {E_CurrencyType::Gold, eff.goldNum, mCtrl->gold_img}};
  eng::Ref<eng::SceneObject> layer(uIControl->Owner());
  for (int wave = 0; wave < kWaves; ++wave) {
    for (const Lane& lane : lanes) {
      eng::Image* tpl = lane.icon.Get();
      if (lane.amount <= 0 || !tpl || !layer) continue;
      auto* target = dynamic_cast<CurrencyTarget*>(UIManager::Instance()->GetUI("MainPanel"));
      if (!target) continue;
      eng::SceneObject* icon = PoolManager::Instance()->GetInstantiateObject(tpl->Owner());
      if (!icon) continue;
      icon->SetActive(true);
      icon->SetParent(layer.Get(), -1, false);
      icon->GetTransform().localPosition = {0, 0, 0};
      eng::Point2 dest{0, 0};
      if (auto* rect = eng::RectOf(layer.Get())) dest = rect->UIToLocal(target->BalanceWorldPosition(lane.type));
      const bool first = wave == 0;
      const float interval = effinterval;
      const E_CurrencyType type = lane.type;
      const int amount = lane.amount;
      eng::Ref<eng::SceneObject> iconRef(icon);
      eng::TweenPtr fly = eng::DOLocalMove(icon, {dest.x, dest.y, 0}, effinterval2);
      fly->SetEase(eng::Ease::Linear);
      fly->OnComplete([iconRef, first, interval, type, amount] {
        if (first) {
          if (auto* t = dynamic_cast<CurrencyTarget*>(UIManager::Instance()->GetUI("MainPanel")))
            t->UIShowEffects(type, amount, 3, interval);
        }
        if (eng::SceneObject* o = iconRef.Get()) PoolManager::Instance()->PushObj(o);
      });
      fly->Play();
    }
    MusicManager::Instance()->PlaySound("Audio/Coin_get.ogg");
    co_await WaitForSecondsCache::GetWaitForSeconds(effinterval);
  }
  isPlayingEff = false;
}
