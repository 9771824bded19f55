/*
 * Keeps the player's latest server records and the game-wide timers, and updates them from bus
 * events and a per-frame tick. Init connects the manager to the code that reaches it through
 * Global and GameHooks. EnterGame opens the main panel, subscribes the record handlers and then
 * asks the server for the first records. From then on Timer calls Tick for the heartbeat and the
 * advert cool-downs, and OnApplicationPause refreshes the open panels when the player comes back.
 */
#include "game/core/launch/GameManager.h"

#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RectTransform.h"
#include "game/analytics/GlobalDrop.h"
#include "game/analytics/TaAConst.h"
#include "game/analytics/TaAPIHelper.h"
#include "game/analytics/TaRecords.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/core/GameHooks.h"
#include "game/core/Scheduler.h"
#include "game/core/StringUtil.h"
#include "game/core/Timer.h"
#include "game/core/launch/Launcher.h"
#include "game/core/launch/ToolUI.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/Requests.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"
#include "game/ui/OfflineRewardParameter.h"
#include "game/ui/SdkReport.h"
#include "game/ui/UIManager.h"

namespace {
// Seconds away from the game after which a return shows the splash advert again.
constexpr float kSplashAgainAfter = 300.f;
// Longest wait in seconds for the server's answer before a wipe quits anyway.
constexpr float kWipeQuitLimit = 3.f;
}  // namespace

void GameManager::Init() {
  Global::SetDropSource({[] { return GameManager::Instance()->UserData.get(); },
                         [](int id) { return GameManager::Instance()->GetItemNumByID(id); }});
  // Through Instance(): a test may destroy and remake the manager between runs.
  GameHooks::AdvertTable = [](const CAdvertConfig& table) { GameManager::Instance()->advertConfig = table; };
  GameHooks::AdMayShow = [](const std::string& scene) { return GameManager::Instance()->isCoolDown(scene); };
  GameHooks::AdCoolDownLeft = [](const std::string& scene) { return GameManager::Instance()->RemainCD(scene); };
  GameHooks::StartAdCoolDown = [](const std::string& scene) { GameManager::Instance()->AddAdvCountDown(scene); };
}

void GameManager::EnterGame() {
  UIManager* ui = UIManager::Instance();
  // Without a rectangle on the root the panel sizes keep the values they had.
  if (eng::RectTransform* rect = eng::RectOf(ui->Root())) {
    ui->PanelHeight = rect->Height();
    ui->PanelWidth = rect->Width();
  }
  // From here on a resume may ask for the offline reward; OnApplicationPause checks this flag.
  LoginSuccess = true;
  if (GameHooks::LoadHomestead) GameHooks::LoadHomestead();
#if HS_DEV_TOOLS
  if (!Launcher::IsWhitePack()) ui->OpenUI<ToolUI>(nullptr, true);
#endif
  ui->OpenUI("MainPanel", nullptr, true);
  // Must come before the requests below, so that the handlers are in place when the answers
  // arrive.
  AddEventListener();
  net::Get<StoreListResponse>(NetConst::STORES_BAG);
  net::Get<UserDataResponse>(NetConst::WECHAT_USER);
  net::Get<CourtyardDataResponse>(NetConst::COURTYARDS_LIST);
  // One beat goes out at once. Tick's count-down starts at the full 300 seconds, so the next
  // follows about five minutes later.
  SendHeartBeat();
  // The first entry under a name wins, so entering again would not make the timers run at double
  // speed.
  Timer::AddUpdate("GameManager", [this] { Tick(); });
}

void GameManager::AddEventListener() {
  if (listening) return;  // entered once per run; never register twice
  listening = true;
  EventManager::RegSprotoEvent<StoreListResponse>(this, &GameManager::OnStoreList);
  EventManager::OnItemChange.AddEventListener(this, &GameManager::OnItemChange);
  EventManager::RegSprotoEvent<UserDataResponse>(this, &GameManager::OnUserData);
  EventManager::RegSprotoEvent<CourtyardDataResponse>(this, &GameManager::OnCourtyard);
  EventManager::RegSprotoEvent<OfflineRewardResponse>(this, &GameManager::OnOfflineReward);
}

void GameManager::OnStoreList(const StoreListResponse& r) {
  // A new object replaces the record, so code still holding the earlier pointer keeps the old
  // list.
  StoreList = std::make_shared<StoreListResponse>(r);
  EventManager::OnUpdateItem.BroadcastMessage();
}

void GameManager::OnItemChange(int id, int count) {
  auto& list = StoreList->list;
  // Runs backwards because an erase shifts only the entries behind i, which have been visited
  // already. The given count is the new total and not a difference. Rows below one are dropped
  // whatever their id, and an id that is not in the list is not added.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    if (list[i].item_id == id) list[i].iten_count = count;
    if (list[i].iten_count < 1) list.erase(list.begin() + i);
  }
  EventManager::OnUpdateItem.BroadcastMessage();
}

void GameManager::OnUserData(const UserDataResponse& r) {
  eng::Log::Message("刷新货币");
  UserData = std::make_shared<UserDataResponse>(r);
}

void GameManager::OnCourtyard(const CourtyardDataResponse& r) {
  CoutyardInfo = std::make_shared<CourtyardDataResponse>(r);
}

void GameManager::OnOfflineReward(const OfflineRewardResponse& r) { CheckOfflineReward(r); }

void GameManager::CheckOfflineReward(const OfflineRewardResponse& response) {
  if (Launcher::IsWhitePack() || response.logout_duration <= 0 || GameHooks::Guiding()) return;
  COffLineTime record;
  record.time_long = response.logout_duration;
  SdkReport::Track(TaAConst::OFF_LINE_TIME, record);
  UIManager::Instance()->OpenUI("OfflineRewardPanel", std::make_shared<OfflineRewardParameter>(response.copper_coin),
                                true);
}

void GameManager::Tick() {
  const float dt = static_cast<float>(eng::Time::deltaTime());
  heartbeatCountDown -= dt;
  if (heartbeatCountDown <= 0) {
    SendHeartBeat();
    // Set back to the full period and not topped up, so a very long frame sends one beat: a step
    // of 700 seconds does not send two.
    heartbeatCountDown = heartbeatCoolDown;
  }
  for (auto& e : advCountDown) e.cd -= dt;
  // The leading :: names the struct, which the member of the same name hides inside the class.
  std::erase_if(advCountDown, [](const ::advCountDown& e) { return e.cd <= 0; });
#if HS_DEV_TOOLS
  if (eng::Input::Get().GetKeyUp(SDLK_d)) {
    ClearData();
    return;
  }
#endif
}

void GameManager::SendHeartBeat() {
  HeartbeatRequest req;
  // Each beat carries the current time as logout_time, so the newest beat holds the latest moment
  // the game was known to run.
  req.logout_time = static_cast<int>(StringUtil::GetTimeStampSecond());
  CoroutineMgr::Instance()->StartCoroutine(
      EWorkType::Net,
      NetTools::HttpPostConnect<HeartbeatResponse>(NetConst::HEART_BEAT, rec::ToJsonText(req), nullptr, nullptr));
}

void GameManager::UpdateUserdata(std::function<void(const UserDataResponse&)> callback) {
  net::Get<UserDataResponse>(NetConst::WECHAT_USER, std::move(callback), nullptr);
}

void GameManager::ClearData() {
  eng::Log::Error("删除数据");
  // The game quits once the server has had the request (answered or failed), a few seconds at
  // most: quitting at once would end the run before the request left.
  auto done = std::make_shared<bool>(false);
  // The copies of this lambda share one flag, so whichever comes first of the answer, the failure
  // and the time limit quits, and the later ones do nothing.
  auto leave = [done] {
    if (*done) return;
    *done = true;
    eng::Platform::Quit();
  };
  net::Get<Empty>(
      NetConst::GM_CLEAR_DATA, [leave](const Empty&) { leave(); }, [leave](const std::string&) { leave(); });
  // The local preferences go at once, without waiting for the server's answer.
  eng::Prefs::Shared().DeleteAll();
  Scheduler::DaleyScheduler(kWipeQuitLimit, leave);
}

// True when the scene has no entry in the list, which means its advert may show; AdMayShow passes
// this value on unchanged.
bool GameManager::isCoolDown(const std::string& id) const {
  for (const auto& e : advCountDown)
    if (e.advKey == id) return false;
  return true;
}

std::string GameManager::RemainCD(const std::string& id) const {
  for (const auto& e : advCountDown) {
    if (e.advKey == id) {
      std::ostringstream s;
      s << "剩余CD == " << e.cd;
      return s.str();
    }
  }
  return "id不存在";
}

// A missing row counts as none held, which fits OnItemChange dropping rows that fall below one.
int GameManager::GetItemNumByID(int id) const {
  for (const auto& e : StoreList->list)
    if (e.item_id == id) return e.iten_count;
  return 0;
}

void GameManager::AddAdvCountDown(const std::string& scene) {
  const AdvertInfo* row = advertConfig[scene];
  // A scene without a row in the advert table gets zero seconds and is blocked only until the next
  // Tick removes it. Entries are added without looking for an earlier one: two for the same scene
  // block it until the longer one ends, while RemainCD reads the first.
  advCountDown.push_back({scene, row ? static_cast<float>(row->cd) : 0.f});
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) {
    // Real time is used so that the time away can be measured on resume: leaving at 100 and
    // returning at 401 gives 301 seconds, above the limit of 300, while returning at 390 shows no
    // advert.
    LeaveTime = static_cast<float>(eng::Time::realtimeSinceStartup());
    return;
  }
  UIManager* ui = UIManager::Instance();
  if (ui->IsShowPanel("MainPanel")) {
    // Both panels ask the same address and the type tells them apart: 1 is answered as a land
    // list, 2 below as a cooker list.
    ProduceListRequest req;
    req.type = 1;
    net::Post<LandListResponse>(NetConst::LAND_LISTS, req);
  }
  if (ui->IsShowPanel("KichenPanel")) {
    ProduceListRequest req;
    req.type = 2;
    net::Post<CookerListResponse>(NetConst::LAND_LISTS, req);
  }
  // An offer already on screen is not asked for again, and nothing is asked before EnterGame has
  // run.
  if (!ui->IsShowPanel("OfflineRewardPanel") && LoginSuccess) {
    net::Get<OfflineRewardResponse>(NetConst::OFF_LINE);
  }
  if (GameHooks::Guiding() && GameHooks::GuideAddClick) GameHooks::GuideAddClick();
  if (eng::Time::realtimeSinceStartup() - LeaveTime > kSplashAgainAfter) {
    Global::LoadAndShowAdv(
        0,
        [](bool result) {
          if (!result)
            eng::Log::Message("开屏广告拉取超时");
          else
            eng::Log::Message(std::string("LoadAndShow Splash :") + (result ? "True" : "False"));
        },
        false, EAdType::Splash, nullptr);
  }
}
