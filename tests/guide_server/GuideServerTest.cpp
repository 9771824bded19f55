// The resume point on the real game server: a new player starts at the first step, a restart
// resumes at the recorded step, and a finished tutorial does not run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "BuildPaths.h"
#include "GuideFixture.h"
#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/View.h"
#include "game/config/ConfigTables.h"
#include "game/core/CoroutineMgr.h"
#include "game/core/EventManager.h"
#include "game/core/launch/LaunchComponents.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideModule.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetConst.h"
#include "game/net/NetTools.h"
#include "game/net/RecordJson.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "game/ui/UIManager.h"
#include "game/ui/widgets/GameWidgets.h"
#include "support/LocalServerFixture.h"

namespace {

class GuideServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new hstest::LocalServerFixture();
    if (!server_->Start(hstest::LocalServerOptions("hs_guide_server"), &serverError_))
      serverError_ = "server: " + serverError_;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(server_->Running()) << serverError_;
    prefs = std::filesystem::temp_directory_path() / ("hs_guide_server_" + std::to_string(::getpid()));
    eng::Prefs::ConfigureShared({prefs});
    hstest::UseGameServer(server_->Host(), server_->CaFile());
    StartGuideView(driver, eng::RenderBackend::None, {750, 1624});
    NetTools::ApplyTrustSettings();
    EventManager::RegSprotoEvent<NewGuideResponse>(Delegate<NewGuideResponse>(answers));
  }
  void TearDown() override {
    EventManager::ClearAllSprotoEvent();
    GuideManager::DestroyInstance();
    UIManager::ResetForTests();
    eng::View::Stop();
    HttpHeaders::Shared().Clear();
    AppConfig::Use(AppConfig());
    std::filesystem::remove_all(prefs);
  }

  // A run of the game up to the splash panel's close: table, login (whose answer the tutorial
  // hears on the bus), the tutorial record's answer. With `splashFirst` the splash closes while
  // the record is still on its way (a slow answer).
  GuideManager* Run(int uid, bool splashFirst = false) {
    GuideManager::DestroyInstance();
    driver.Step(1);
    GuideManager* gm = GuideManager::Instance();
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/server/data/New_guide_Config.json");
    nlohmann::json j;
    j["New_guide_Config"] = nlohmann::json::parse(in);
    CNew_guide_Config table;
    EXPECT_FALSE(rec::FromJson(j, table).has_value());
    gm->InitGuideConfig(table);

    HttpHeaders::Set("userId", std::to_string(uid));
    LoginRequest req;
    req.uid = uid;
    req.product_id = 10001;
    req.nickname = "玩家";
    req.access_token = server_->SdkToken(uid);
    int before = *count;
    CoroutineMgr::Instance()->StartCoroutine(
        EWorkType::Net,
        NetTools::HttpPostConnectEx<LoginResponse>(NetConst::WECHAT_USER, req, [&](const LoginResponse& r) {
          HttpHeaders::Shared().SetSessionToken(r.access_token);
          // Before the tutorial hears the login on the bus and asks for its record.
          if (splashFirst) EventManager::OnUIClose.BroadcastMessage(std::string("SplashPanel"));
        }));
    EXPECT_TRUE(driver.StepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return *count > before;
        },
        3000))
        << "no tutorial record answer";
    if (!splashFirst) EventManager::OnUIClose.BroadcastMessage(std::string("SplashPanel"));
    return gm;
  }
  // Lets the record requests of the steps reach the server.
  void Flush(GuideManager* gm) {
    EXPECT_TRUE(driver.StepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the server answers in real time
          return !gm->RecordSending();
        },
        3000));
  }

  static inline hstest::LocalServerFixture* server_ = nullptr;
  static inline std::string serverError_;
  eng::TestDriver driver{1.0 / 60};
  std::filesystem::path prefs;
  std::shared_ptr<int> count = std::make_shared<int>(0);
  std::function<void(const NewGuideResponse&)> answers = [c = count](const NewGuideResponse&) { ++*c; };
};

TEST_F(GuideServer, NewPlayerStartsRestartResumesFinishedStaysFinished) {
  GuideManager* gm = Run(770001);
  EXPECT_TRUE(gm->isGuiding);
  EXPECT_EQ(gm->curGuideId, GuideManager::kFirstStep);
  gm->ContinueGuide();  // 20002
  gm->DoGuide(30002);   // resume point 30001 while it runs
  Flush(gm);

  gm = Run(770001);  // the game restarts
  EXPECT_TRUE(gm->isGuiding);
  EXPECT_EQ(gm->curGuideId, 30001);
  gm->CheckDelay(0);  // skipped or finished
  Flush(gm);

  gm = Run(770001);
  EXPECT_FALSE(gm->isGuiding);
  EXPECT_EQ(gm->guideStartId, -1);
}

TEST_F(GuideServer, ARecordArrivingAfterTheSplashClosedStillStartsTheTutorial) {
  GuideManager* gm = Run(770002, true);
  ASSERT_TRUE(driver.StepUntil([&] { return gm->isGuiding; }, 120)) << "the late record started nothing";
  EXPECT_EQ(gm->curGuideId, GuideManager::kFirstStep);
  Flush(gm);

  // A finished tutorial stays finished whichever comes first.
  gm->CheckDelay(0);
  Flush(gm);
  gm = Run(770002, true);
  driver.Step(60);
  EXPECT_FALSE(gm->isGuiding);
}

}  // namespace
