/*
 * Forwards toasts and currency effects to the tips panel, dropping them while it is not available.
 */
#include "game/ui/Global.h"

#include "engine/core/Log.h"
#include "game/core/Edition.h"
#include "game/ui/CommonTips.h"
#include "game/ui/UIManager.h"

void Global::ShowCommonTips(const std::string& text) {
  if (auto* tips = UIManager::Instance()->GetUI<CommonTips>()) tips->ShowCommonTips(text);
}

void Global::ShowCommonEffs(int hong, int coin, int gold) {
  eng::Log::Message("ShowCommonEffs");
  if (Edition::IsWhitePack()) {
    hong = 0;
    gold = 0;
  }
  // CurrencyEff takes coin first, while this function takes hong first; mixing them up would
  // compile.
  if (auto* tips = UIManager::Instance()->GetUI<CommonTips>()) tips->AddCurrencyEff(CurrencyEff(coin, hong, gold));
}
