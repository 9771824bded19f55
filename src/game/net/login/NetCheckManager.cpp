#include "game/net/login/NetCheckManager.h"

#include "engine/core/Log.h"
#include "engine/dns/Resolver.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/core/launch/NetErrorPanel.h"
#include "game/net/NetTools.h"
#include "game/ui/UIManager.h"

void NetCheckManager::Init() { StartCheckNet(); }

void NetCheckManager::StartCheckNet() { StartCoroutine(CheckLoop()); }

eng::Task NetCheckManager::CheckLoop() {
  for (;;) {
    std::string host = hostOverride.empty() ? NetTools::Host() : hostOverride;
    const bool ok = co_await UrlExistsUsingSockets(host);
    UIManager* ui = UIManager::Instance();
    if (!ok && !ui->FindGroup(NetErrorPanel::kPanelName)) ui->OpenUI<NetErrorPanel>(nullptr, false);
    co_await WaitForSecondsCache::GetWaitForSeconds(kInterval);
  }
}

eng::TaskOf<bool> NetCheckManager::UrlExistsUsingSockets(std::string url) {
  constexpr std::string_view scheme = "https://";
  if (url.rfind(scheme, 0) == 0) url.erase(0, scheme.size());
  // A port or path is not part of the host name.
  if (auto p = url.find_first_of(":/"); p != std::string::npos) url.erase(p);
  eng::ResolveResult r = co_await eng::Resolve(url);
  if (r.ok) {
    eng::Log::Message("已联网");
    co_return true;
  }
  eng::Log::Message(r.error);
  co_return false;
}
