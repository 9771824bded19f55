// Panels that wait for one request of their own, in the real game through the proxy: a refusal of
// another request that arrives meanwhile is not theirs, and their own refusal still reaches them
// (and the bus, once).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "FaultsFixture.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"
#include "game/core/FEvent.h"
#include "game/net/Net.h"
#include "game/net/NetConst.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"
#include "game/panels/production/KichenPanel.h"
#include "game/panels/rewards/DailyQuestPanel.h"
#include "game/panels/rewards/SurprisePanel.h"
#include "game/panels/rewards/WishGiftsPanel.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalServerFixture.h"

namespace {

using hstest::Fault;
using hstest::FaultKind;
using hstest::On;
using hstest::SeenRequest;

constexpr int kOtherStatus = 4003;
constexpr const char* kOtherMessage = "现在不行";
constexpr int kOwnStatus = 4009;
constexpr const char* kOwnMessage = "今日次数已用完";

class OwnRefusal : public hstest::FaultsFixture {
 protected:
  void SetUp() override {
    hstest::FaultsFixture::SetUp();
    hstest::StandInSet("ad.fill", "success");
    hstest::StandInSet("ad.auto_watch_ms", "1");
  }

  // A new player in the homestead; the panels are driven through their handlers, so the tutorial's
  // veil does not matter.
  void StartPlayer() { ASSERT_NO_FATAL_FAILURE(StartInHomestead()); }

  static int ToastsSaying(const std::string& text) {
    const auto tips = hstest::ToastTexts();
    return static_cast<int>(std::count(tips.begin(), tips.end(), text));
  }
};

void Dev(const std::string& path, nlohmann::json body) {
  std::string error;
  if (path == "/dev/grant") body["uid"] = std::stoi(NetDataManager::Instance()->tLoginJsonData.id);
  ASSERT_FALSE(hstest::TheWorld().server.Call(path, body, &error).is_null()) << path << ": " << error;
}

// How a panel waits for its request.
struct Case {
  const char* panel;
  nlohmann::json grant;        // what the player holds first, and again for the second request
  std::function<bool()> open;  // opens the panel; true once it can take the tap
  std::function<void()> tap;   // the tap that sends the request (again when it may)
  const char* method;
  const char* path;               // of the panel's own request
  std::function<bool()> settled;  // the panel is done with its answer
  bool saysWhy;                   // a refusal of its own is shown as a toast
};

template <class P>
P* Shown() {
  auto* p = UIManager::Instance()->GetUI<P>();
  return p && UIManager::Instance()->IsShowPanel<P>() ? p : nullptr;
}

void Press(eng::Button* b) {
  ASSERT_NE(b, nullptr);
  b->onClick.Invoke();
}

std::vector<Case> Cases() {
  return {
      {"SurprisePanel",
       {{"surprise_crop", 1}},
       [] {
         if (!UIManager::Instance()->GetUI<SurprisePanel>())
           UIManager::Instance()->OpenUI<SurprisePanel>(std::make_shared<SurpriseParameter>(1));
         return Shown<SurprisePanel>() != nullptr;
       },
       [] {
         if (auto* p = UIManager::Instance()->GetUI<SurprisePanel>()) Press(p->mCtrl->open_btn.Get());
       },
       "POST",
       NetConst::GAIN_SUR_REWARD,
       [] {
         auto* p = UIManager::Instance()->GetUI<SurprisePanel>();
         return !p || !p->watching;
       },
       true},
      {"WishGiftsPanel", nlohmann::json::object(),
       [] {
         if (!UIManager::Instance()->GetUI<WishGiftsPanel>()) UIManager::Instance()->OpenUI<WishGiftsPanel>();
         return Shown<WishGiftsPanel>() != nullptr;
       },
       [] {
         if (auto* p = UIManager::Instance()->GetUI<WishGiftsPanel>()) Press(p->mCtrl->open_btn.Get());
       },
       "GET", NetConst::SMALL_GAME,
       [] {
         auto* p = UIManager::Instance()->GetUI<WishGiftsPanel>();
         return !p || !p->watching;
       },
       true},
      {"DailyQuestPanel",
       {{"tasks", {{"3", {{"num", 10}, {"state", 1}}}}}},
       [] {
         if (!UIManager::Instance()->GetUI<DailyQuestPanel>()) UIManager::Instance()->OpenUI<DailyQuestPanel>();
         auto* p = Shown<DailyQuestPanel>();
         return p && p->taskResponse && p->taskConfig;
       },
       [] {
         if (auto* p = UIManager::Instance()->GetUI<DailyQuestPanel>()) p->OnTaskBtnClick(3);
       },
       "POST",
       NetConst::USER_TASK,
       [] {
         auto* p = UIManager::Instance()->GetUI<DailyQuestPanel>();
         return !p || p->canClick;
       },
       false},
      {"KichenPanel",
       {{"items", {{"20002", 10}}}},
       [] {
         if (!UIManager::Instance()->GetUI<KichenPanel>()) UIManager::Instance()->OpenUI<KichenPanel>();
         auto* k = Shown<KichenPanel>();
         return k && k->cookerListResponse && k->foodListResponse && k->storeListResponse;
       },
       [] {
         if (auto* k = UIManager::Instance()->GetUI<KichenPanel>()) k->MakeFoodBtnClick(30001);
       },
       "POST",
       NetConst::FOOD_LIST,
       [] {
         auto* k = UIManager::Instance()->GetUI<KichenPanel>();
         return !k || k->foodBtnCanClick;
       },
       false},
  };
}

// While the panel's own answer is held back, another request is refused: the panel keeps waiting
// (a second tap sends nothing, no toast of the other refusal), and its own answer is taken when it
// comes. Then its own refusal: it is heard once on the bus, the panel says why where it does, and
// the tap works again.
TEST_F(OwnRefusal, ARefusalOfAnotherRequestIsNotTakenForThePanelsOwn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.panel);
    TearDown();
    SetUp();
    // What the bus hears (a new game forgets its listeners, so one per round).
    int otherRefusals = 0, ownRefusals = 0;
    FEvent<int, std::string>::Callback heard([&](int status, const std::string&) {
      otherRefusals += status == kOtherStatus;
      ownRefusals += status == kOwnStatus;
    });
    EventManager::OnNetProtocolError.AddEventListener(heard);
    struct Unlisten {
      FEvent<int, std::string>::Callback& cb;
      ~Unlisten() { EventManager::OnNetProtocolError.RemoveListener(cb); }
    } unlisten{heard};
    ASSERT_NO_FATAL_FAILURE(StartPlayer());
    ASSERT_NO_FATAL_FAILURE(Dev("/dev/grant", c.grant));
    ASSERT_TRUE(RunUntil(c.open)) << "the panel did not open";

    auto slow = On(c.method, c.path, {.kind = FaultKind::Delay, .ms = 3000});
    auto other = On("GET", NetConst::ORDER_LISTS,
                    {.kind = FaultKind::Refusal, .status = kOtherStatus, .message = kOtherMessage}, 1);
    proxy().SetRule([=](const SeenRequest& r) {
      auto f = slow(r);
      return f ? f : other(r);
    });
    c.tap();
    ASSERT_TRUE(RunUntil([&] { return proxy().Count(c.path, c.method) == 1; })) << "the request was not sent";
    net::Get<OrderListResponse>(NetConst::ORDER_LISTS);
    ASSERT_TRUE(RunUntil([&] { return otherRefusals > 0; }));
    EXPECT_FALSE(c.settled()) << "the other request's refusal was taken for the panel's";
    c.tap();
    ASSERT_TRUE(RunUntil(c.settled, 15));
    RunGameSeconds(1);
    EXPECT_EQ(proxy().Count(c.path, c.method), 1) << "a second tap sent the request again";
    EXPECT_EQ(ToastsSaying(kOtherMessage), 0);
    EXPECT_EQ(otherRefusals, 1);

    // The panel's own refusal, on a fresh opening with what the player held before.
    proxy().ClearRule();
    UIManager::Instance()->CloseUI(c.panel);
    ASSERT_TRUE(RunUntil([&] { return !UIManager::Instance()->GetUI(c.panel); }));
    Dev("/dev/clock", {{"advance_seconds", 3600}});  // the dish is done: its cooker can be emptied
    if (std::string(c.panel) == "KichenPanel") {
      GainFoodRequest collect;
      collect.shouhuo_type = 2;
      collect.shouhuo_id = 201;
      bool collected = false;
      net::Post<GainFoodResponse>(NetConst::LAND_GAIN_CROP, collect,
                                  [&](const GainFoodResponse&) { collected = true; });
      ASSERT_TRUE(RunUntil([&] { return collected; }));
    }
    ASSERT_NO_FATAL_FAILURE(Dev("/dev/grant", c.grant));
    ASSERT_TRUE(RunUntil(c.open)) << "the panel did not open again";
    RunGameSeconds(0.5);
    const int before = proxy().Count(c.path, c.method);
    proxy().SetRule(
        On(c.method, c.path, {.kind = FaultKind::Refusal, .status = kOwnStatus, .message = kOwnMessage}, 1));
    c.tap();
    ASSERT_TRUE(RunUntil([&] { return ownRefusals > 0; }));
    EXPECT_TRUE(RunUntil(c.settled, 5)) << "the panel's own refusal did not reach it";
    RunGameSeconds(0.5);
    EXPECT_EQ(ownRefusals, 1);
    EXPECT_EQ(ToastsSaying(kOwnMessage), c.saysWhy ? 1 : 0);
    c.tap();
    EXPECT_TRUE(RunUntil([&] { return proxy().Count(c.path, c.method) == before + 2; }, 10))
        << "the tap did not work again after the refusal";
  }
}

}  // namespace
