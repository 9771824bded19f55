#include "game/net/login/NetCheckManager.h"

#include "engine/core/Log.h"
#include "engine/dns/LookupAwait.h"
#include "game/core/WaitForSecondsCache.h"
#include "game/net/NetTools.h"
#include "game/ui/UIManager.h"

namespace {
constexpr const char* kNetErrorPanel = "NetErrorPanel";
}

void NetCheckManager::Init() { StartCheckNet(); }

void NetCheckManager::StartCheckNet() { StartTask(CheckLoop()); }

eng::Task NetCheckManager::CheckLoop() {
  for (;;) {
    bool ok = false;
    // Named locals: temporaries in a co_await operand are not safe with GCC 12.
    std::string url = urlOverride.empty() ? NetTools::Address("") : urlOverride;
    eng::Task probe = UrlExistsUsingSockets(url, &ok);
    co_await probe;
    UIManager* ui = UIManager::Instance();
    // The box lives with the start-up panels, above this module: opened by name.
    if (!ok && !ui->FindGroup(kNetErrorPanel)) ui->OpenUI(kNetErrorPanel, nullptr, false);
    co_await WaitForSecondsCache::GetWaitForSeconds(kInterval);
  }
}

std::string NetCheckManager::HostOf(std::string url) {
  constexpr std::string_view scheme = "https://";
  if (url.rfind(scheme, 0) == 0) url.erase(0, scheme.size());
  // A port or path is not part of the host name.
  if (auto p = url.find_first_of(":/"); p != std::string::npos) url.erase(p);
  return url;
}

eng::Task NetCheckManager::UrlExistsUsingSockets(std::string url, bool* ok) {
  const std::string host = HostOf(std::move(url));
  eng::LookupAwait lookup(host);
  eng::LookupResult r = co_await lookup;
  *ok = r.ok;
  if (r.ok)
    eng::Log::Message("已联网");
  else
    eng::Log::Message(r.error);
}
