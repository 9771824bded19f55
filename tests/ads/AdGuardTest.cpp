// The advert gate refuses before touching the ad service when no placement is known.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/core/launch/Launcher.h"
#include "game/net/login/NetDataManager.h"
#include "game/sdk/AdService.h"
#include "game/sdk/AdTypes.h"
#include "game/ui/Global.h"

namespace {

// The guards below the edition's: these run as the full edition in every build.
class AdGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { Launcher::scenePlainEdition = false; }
  // The flag is static and shared by the whole test program, so it goes back to the value this
  // build was made with.
  void TearDown() override { Launcher::scenePlainEdition = HS_WHITE_PACK; }
};

// One entry point of the gate with its arguments. call adds to answers from each handler it passes
// in; the cases without handlers leave it untouched.
struct GuardCase {
  const char* name;
  std::function<void(int& answers)> call;
};

TEST_F(AdGuardTest, UnknownPlacementMakesNoCallAndNoAnswer) {
  // With no table at all, even an ordinary id such as 3 has no placement. The negative id has to
  // be refused in the same way.
  NetDataManager::Instance()->adParamList.reset();
  // An unset hook must count as "no tutorial running", and the gate has to check for it before
  // calling it.
  GameHooks::IsGuiding = nullptr;
  const std::vector<GuardCase> cases = {
      {"reward plain",
       [](int& n) {
         Global::LoadAndShowAdv(
             3, [&n](bool) { ++n; }, false, EAdType::Reward);
       }},
      {"reward cool-down",
       [](int& n) {
         Global::LoadAndShowAdv(
             3, [&n](bool) { ++n; }, true, EAdType::Reward, [&n] { ++n; });
       }},
      {"negative id",
       [](int& n) {
         Global::LoadAndShowAdv(
             -1, [&n](bool) { ++n; }, false, EAdType::Reward);
       }},
      {"interstitial load", [](int&) { Global::LoadInterstitialAd(3); }},
      {"interstitial show", [](int&) { Global::ShowInterstitialAdv(3); }},
      {"feed show", [](int&) { Global::LoadAndShowFeedAd(3, "AnyPanel"); }},
      {"feed close", [](int&) { Global::CloseFeedAd(3); }},
  };
  for (const auto& c : cases) {
    int answers = 0;
    c.call(answers);
    EXPECT_EQ(answers, 0) << c.name;
    // isClick is shared by all adverts, so a mark left by a refused request would outlive it.
    EXPECT_TRUE(Global::isClick.empty()) << c.name;
  }
}

// While the tutorial runs, interstitial and feed adverts are not even loaded.
TEST_F(AdGuardTest, TutorialBlocksInterstitialAndFeed) {
  auto list = std::make_shared<AdParamList>();
  // The first row added has ad id 0, which is the id used in the calls below. The placement is
  // therefore known, and only the tutorial can be the cause of the refusal.
  list->Add(AdParamBuilder().SetAdId("p_feed").SetAdScenesName("scene_feed"));
  NetDataManager::Instance()->adParamList = list;
  GameHooks::IsGuiding = [] { return true; };
  Global::LoadInterstitialAd(0);
  Global::ShowInterstitialAdv(0);
  Global::LoadAndShowFeedAd(0, "AnyPanel");
  Global::CloseFeedAd(0);
  EXPECT_TRUE(Global::isClick.empty());
  // No record exists for the placement, so the interstitial and feed requests were both dropped
  // before reaching the ad service.
  EXPECT_FALSE(AdService::Instance()->GetAdInfo("p_feed").has_value());
  EXPECT_FALSE(AdService::Instance()->GetCurrentAdInfo().has_value());
  // The hook and the table are global, and a hook that still answered true would block adverts in
  // later tests.
  GameHooks::IsGuiding = nullptr;
  NetDataManager::Instance()->adParamList.reset();
}

// A scene still cooling refuses the advert, logs what is left and never reaches the ad service.
TEST_F(AdGuardTest, CoolingSceneRefusesWithRemainingTime) {
  auto list = std::make_shared<AdParamList>();
  list->Add(AdParamBuilder().SetAdId("p_cool").SetAdScenesName("scene_cool"));
  NetDataManager::Instance()->adParamList = list;
  GameHooks::IsGuiding = nullptr;
  // A new manager starts without cool-downs from earlier tests.
  GameManager::DestroyInstance();
  GameManager::Instance()->AddAdvCountDown("scene_cool");
  // isCoolDown answers whether the scene has finished cooling: false means it is still refused.
  ASSERT_FALSE(GameManager::Instance()->isCoolDown("scene_cool"));
  int answers = 0;
  {
    eng::LogCapture cap;
    // needCD has to be true here, because the plain mode does not look at cool-downs.
    Global::LoadAndShowAdv(
        0, [&](bool) { ++answers; }, true, EAdType::Reward);
    Global::ShowInterstitialAdv(0);
    Global::LoadAndShowFeedAd(0, "AnyPanel");
    // The row was built without a cd, so 0 is left from the start. The scene is refused all the
    // same: a remaining time of 0 does not by itself mean that the cool-down is over.
    EXPECT_TRUE(cap.Contains("剩余CD == 0"));
  }
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(AdService::Instance()->GetAdInfo("p_cool").has_value());
  GameManager::DestroyInstance();
  NetDataManager::Instance()->adParamList.reset();
}

}  // namespace
