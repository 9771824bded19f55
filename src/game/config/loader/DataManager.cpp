/*
 * Drives the loading of configuration tables at startup and the step from there to login.
 * PreloadConfig requests the tables; the advert table's callback builds the ad parameter list and
 * passes it to Init3rdSdk, which enters the Login state once the SDK is up. Meanwhile pending
 * records who waits for which table, so that a refusal can be reported to the waiters by name.
 * Failed loads gather in reloadRetries behind a single message box.
 */
#include "game/config/loader/DataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/config/ConfigTables.h"
#include "game/config/loader/NetConfigTask.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/GameHooks.h"
#include "game/core/StartupTimeline.h"
#include "game/core/StateMachine.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/AdTypes.h"
#include "game/sdk/NorvRNative.h"
#include "game/sdk/SdkMain.h"
#include "game/sdk/TaskQueue.h"
#include "game/ui/CommonTipsPanel.h"
#include "game/ui/Global.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"

namespace {

void QuitGame() {
  Global::ShowCommonTips("退出游戏");
  eng::Platform::Quit();
}

// Returns an empty string for blank input; otherwise cuts only the ends and keeps inner spaces.
std::string Trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

template <class T>
void Queue() {
  TaskQueue::Instance()->PushTask(std::make_shared<NetConfigTask<T>>(std::string(T::TableName)));
}

}  // namespace

void DataManager::StartRequest(eng::Task task) {
  CoroutineMgr::Instance()->StartCoroutine(EWorkType::Net, std::move(task));
}

// The id, not the name, identifies a request, because several callers may wait for the same table
// at once. Pass it to EndRequest when the request finishes; an id that OnRefused has already
// removed is simply not found.
int DataManager::BeginRequest(const std::string& name, std::function<void(const std::string&)> onFail) {
  const int id = nextId++;
  pending.push_back({id, name, std::move(onFail)});
  return id;
}

void DataManager::EndRequest(int id) {
  std::erase_if(pending, [id](const Pending& p) { return p.id == id; });
}

void DataManager::OnRefused(const std::string& name, int status, const std::string& message) {
  // Matching waiters are moved out of pending before any callback runs, so a callback may start a
  // new request without disturbing this loop.
  std::vector<Pending> refused;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->name == name) {
      refused.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  // A refusal that nobody is waiting for is dropped without a log entry.
  if (refused.empty()) return;
  eng::Log::Warning("配置表 " + name + " 被拒绝: " + std::to_string(status) + " " + message);
  // Every waiter hears of it; their retries share one box.
  for (auto& p : refused)
    if (p.onFail) p.onFail(message);
}

void DataManager::RejectTable(const std::string& name, const std::string& error) {
  eng::Log::Error("配置表错误 " + name + ": " + error);
}

void DataManager::OfferReload(std::function<void()> retry) {
  UIManager* ui = UIManager::Instance();
  ui->SetTips(14);
  // Several tables can fail at once (the server is down at start): one box, and its button retries
  // them all, so no table is left waiting for a box that was never shown.
  reloadRetries.push_back(std::move(retry));
  // A second entry means the box was already requested by the first, so this retry just joins the
  // list.
  if (reloadRetries.size() > 1) return;
  auto retryAll = [this] {
    // The list is emptied before the retries run. If one fails again at once, OfferReload sees an
    // empty list and opens a new box instead of assuming one is showing.
    std::vector<std::function<void()>> retries = std::move(reloadRetries);
    reloadRetries.clear();
    for (auto& r : retries)
      if (r) r();
  };
  ui->OpenUIWhenReady<CommonTipsPanel>(
      std::make_shared<CommonTipsParameter>("游戏错误,请联系客服", "重新加载", "退出游戏", retryAll, QuitGame));
}

void DataManager::PreloadConfig() {
  UIManager* ui = UIManager::Instance();
  ui->SetProgress(0.1f);
  ui->SetTips(4);

  // SDK start-up hangs on this table alone, as it needs the ad ids; the requests below don't hold
  // it back.
  GetGameConfig<CAdvertConfig>([this](const CAdvertConfig& table) {
    StartupTimeline::Mark("advert table");
    SdkReport::SSTrack("InternalGameConfig");
    UIManager::Instance()->SetProgress(0.2f);
    auto list = std::make_shared<AdParamList>();
    for (const AdvertInfo& row : table.AdvertConfig) {
      AdParamBuilder p;
      p.SetAdId(Trim(row.ad_id)).SetAdScenesName(row.ad_name).SetAdType(std::to_string(row.ad_type));
      list->Add(std::move(p));
    }
    // The list is published and the hook called before Init3rdSdk, which may lead straight to
    // Login.
    NetDataManager::Instance()->adParamList = list;
    if (GameHooks::AdvertTable) GameHooks::AdvertTable(table);
    Init3rdSdk(list);
  });
  GetGameConfig<CNew_guide_Config>([](const CNew_guide_Config& table) {
    if (GameHooks::InitGuideConfig) GameHooks::InitGuideConfig(table);
  });
  GetGameConfig<CSheshiConfig>();
  GetGameConfig<CItemConfig>();
  GetGameConfig<CCropConfig>();

  Queue<CFoodConfig>();
  Queue<CDingdanConfig>();
  Queue<CGuidetaskConfig>();
  Queue<CShouhuoConfig>();
  Queue<CCoinsConfig>();
  Queue<CYuanbaoConfig>();
  Queue<CSpeedConfig>();
  Queue<CTaskConfig>();
  Queue<CActivitydayConfig>();
  Queue<CHoperewardConfig>();
  Queue<CJingxiConfig>();
  Queue<CPaycashConfig>();
}

void DataManager::Init3rdSdk(std::shared_ptr<AdParamList> list) {
  // After one success, a repeated call skips the SDK and goes directly to Login.
  if (sdkInitSuccess) {
    StateMachine::Instance()->ChangeState<Login>(nullptr, nullptr);
    return;
  }
  // The callback holds the shared list, so the reconnect button can repeat the call with the same
  // parameters. On failure sdkInitSuccess stays false, which makes that repeat a real attempt.
  SdkMain::Instance()->InitSdk(
      [this, list](bool ok) {
        if (ok) {
          sdkInitSuccess = true;
          StateMachine::Instance()->ChangeState<Login>(nullptr, nullptr);
          UIManager::Instance()->SetProgress(0.3f);
          return;
        }
        UIManager::Instance()->OpenUIWhenReady<CommonTipsPanel>(std::make_shared<CommonTipsParameter>(
            "网络异常,请重试", "登录失败", "重新连接", [this, list] { Init3rdSdk(list); }, QuitGame));
      },
      *list);
}
