// The currency reward effect on the real tips layer and the real main panel, headless on a test
// clock: pooled icons fly in three waves to the balances, which pop once each with the amount.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/config/loader/DataManager.h"
#include "game/core/Timer.h"
#include "game/core/launch/Launcher.h"
#include "game/core/resource/MusicManager.h"
#include "game/core/resource/PoolManager.h"
#include "game/guide/GuideManager.h"
#include "game/net/AppConfig.h"
#include "game/scene/MainPanel.h"
#include "game/scene/SceneModule.h"
#include "game/ui/CommonTips.h"
#include "game/ui/Global.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

constexpr double kFrame = 1.0 / 200;
const char* const kIconOf[] = {"fly_img", "coin_img", "gold_img"};  // by E_CurrencyType

struct Flight {
  E_CurrencyType type;
  double start = 0, end = -1;
  eng::Point2 from{}, last{};
};

struct Pop {
  E_CurrencyType type;
  std::string text;
  double at;
};

// What the player sees of the effect, frame by frame.
struct Record {
  std::vector<Flight> flights;
  std::vector<Pop> pops;
  int sounds = 0;
  std::map<E_CurrencyType, std::set<eng::SceneObject*>> icons;  // every object that flew, by currency

  int Flights(E_CurrencyType t) const {
    int n = 0;
    for (const auto& f : flights) n += f.type == t;
    return n;
  }
  std::vector<std::string> PopTexts(E_CurrencyType t) const {
    std::vector<std::string> out;
    for (const auto& p : pops)
      if (p.type == t) out.push_back(p.text);
    return out;
  }
};

float Distance(eng::Point2 a, eng::Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class CurrencyEffect : public ::testing::Test {
 protected:
  void SetUp() override {
    AppConfig config = AppConfig::Get();
    config.uri = "127.0.0.1:9";  // nothing answers; the main panel's requests fail quietly
    AppConfig::Use(config);
    Launcher::scenePlainEdition = false;
    std::string error;
    ASSERT_TRUE(hstest::StartHeadlessUi(driver, &error)) << error;
    RegisterHomestead();
    PoolManager::Instance()->Clear();
    ui = UIManager::Instance();
    ui->OpenUI<CommonTips>(nullptr, true);
    ASSERT_TRUE(driver.StepUntil([&] { return (tips = ui->GetUI<CommonTips>()) != nullptr; }, 600));
    hook = driver.GetEngine().AddPhaseHook(eng::Phase::Present, [this] { Observe(); });
  }

  void TearDown() override {
    driver.GetEngine().RemovePhaseHook(hook);
    // The panels' own exits: their per-frame steps and listeners must not outlive them.
    if (auto* m = ui->GetUI<MainPanel>()) m->OnExit();
    if (GuideManager::HasInstance()) GuideManager::DestroyInstance();
    DataManager::DestroyInstance();
    Timer::RemoveUpdate("CommonTips");
    UIManager::ResetForTests();
    PoolManager::Instance()->Clear();
    eng::View::Stop();
    Launcher::scenePlainEdition = HS_WHITE_PACK;
  }

  void OpenMainPanel() {
    ui->OpenUI("MainPanel", nullptr, true);
    ASSERT_TRUE(driver.StepUntil([&] { return (main = ui->GetUI<MainPanel>()) != nullptr; }, 600));
    driver.Step(30, kFrame);  // past its own start-up
  }

  void Seconds(double s) { driver.Step(static_cast<int>(s / kFrame + 0.5), kFrame); }
  double Now() const { return eng::Time::time(); }
  eng::SceneObject* Layer() const { return tips->uIControl->Owner(); }
  // Where an icon is in UI space (pixels from the screen's centre), from its place in the layer.
  eng::Point2 UiPos(eng::SceneObject* icon) const {
    const eng::Vec3 p = icon->GetTransform().localPosition;
    return eng::RectOf(Layer())->LocalToUI().Apply({p.x, p.y});
  }

  // Icons flying under the tips layer, "+N" labels next to the balances, coin sounds.
  void Observe() {
    std::set<eng::SceneObject*> now;
    for (eng::SceneObject* child : Layer()->Children()) {
      if (!child->ActiveSelf()) continue;
      for (int t = 0; t < 3; ++t) {
        if (child->Name() != kIconOf[t]) continue;
        now.insert(child);
        auto [it, fresh] = flying.try_emplace(child, rec.flights.size());
        if (fresh) {
          rec.flights.push_back({E_CurrencyType(t), Now(), -1, UiPos(child), UiPos(child)});
          rec.icons[E_CurrencyType(t)].insert(child);
        }
        rec.flights[it->second].last = UiPos(child);
      }
    }
    for (auto it = flying.begin(); it != flying.end();) {
      if (now.count(it->first)) {
        ++it;
        continue;
      }
      rec.flights[it->second].end = Now();
      it = flying.erase(it);
    }
    // Objects new since the last frame (compared frame to frame: a freed address may come back).
    std::set<eng::SceneObject*> labels;
    if (main) {
      for (int t = 0; t < 3; ++t) {
        const auto& tpl = main->mCtrl->addEff_txt;
        if (size_t(t) >= tpl.size() || !tpl[t]) continue;
        for (eng::SceneObject* c : tpl[t]->Owner()->Parent()->Children()) {
          auto* text = c->GetComponent<eng::Text>();
          if (!text || !c->ActiveSelf() || c == tpl[t]->Owner() || text->GetText().rfind("+", 0) != 0) continue;
          labels.insert(c);
          if (!popLabels.count(c)) rec.pops.push_back({E_CurrencyType(t), text->GetText(), Now()});
        }
      }
    }
    popLabels = std::move(labels);
    std::set<eng::AudioSource*> sounds;
    for (const auto& s : MusicManager::Instance()->soundList) {
      if (!s) continue;
      sounds.insert(s.Get());
      if (!playing.count(s.Get())) ++rec.sounds;
    }
    playing = std::move(sounds);
  }

  // Forgets what was seen; call between effects.
  void Reset() {
    rec = Record{};
    flying.clear();
  }

  eng::TestDriver driver{kFrame};
  UIManager* ui = nullptr;
  CommonTips* tips = nullptr;
  MainPanel* main = nullptr;
  Record rec;
  eng::Engine::HookId hook = 0;

 private:
  std::map<eng::SceneObject*, size_t> flying;
  std::set<eng::SceneObject*> popLabels;
  std::set<eng::AudioSource*> playing;
};

TEST_F(CurrencyEffect, WithoutTheMainPanelTheEffectIsDropped) {
  Global::ShowCommonEffs(100, 50, 3);
  Seconds(1);
  EXPECT_TRUE(tips->currencyEffsQueue.empty());
  EXPECT_FALSE(tips->isPlayingEff);
  EXPECT_TRUE(rec.flights.empty());
  EXPECT_EQ(rec.sounds, 0);
  EXPECT_TRUE(PoolManager::Instance()->poolDic.empty());

  // Dropped, not kept for later: the main panel opening plays nothing.
  OpenMainPanel();
  Seconds(1);
  EXPECT_TRUE(rec.flights.empty());
  EXPECT_TRUE(rec.pops.empty());
}

// ShowCommonEffs(100, 50, 0): coins and red packets fly in three waves 0.1 s apart, each icon for
// 0.2 s from the centre to its balance, with a coin sound per wave; each balance pops once.
TEST_F(CurrencyEffect, ThreeWavesFlyToTheBalances) {
  OpenMainPanel();
  const std::string coinsBefore = main->mCtrl->coin_txt->GetText();
  const double t0 = Now();
  Global::ShowCommonEffs(100, 50, 0);
  driver.Step(2, kFrame);
  EXPECT_TRUE(tips->isPlayingEff);
  Seconds(1.5);
  EXPECT_FALSE(tips->isPlayingEff);

  EXPECT_EQ(rec.Flights(E_CurrencyType::Coin), 3);
  EXPECT_EQ(rec.Flights(E_CurrencyType::RedPacket), 3);
  EXPECT_EQ(rec.Flights(E_CurrencyType::Gold), 0);
  EXPECT_EQ(rec.sounds, 3);
  for (E_CurrencyType t : {E_CurrencyType::Coin, E_CurrencyType::RedPacket}) {
    SCOPED_TRACE(kIconOf[int(t)]);
    const eng::Point2 target = main->BalanceWorldPosition(t);
    const eng::Point2 centre{0, 0};
    std::vector<double> starts;
    for (const auto& f : rec.flights) {
      if (f.type != t) continue;
      starts.push_back(f.start - t0);
      // First seen after one frame of its 0.2 s flight, which starts in the middle of the screen.
      EXPECT_LT(Distance(f.from, centre), Distance(centre, target) * 0.05f);
      ASSERT_GT(f.end, 0) << "still flying";
      EXPECT_NEAR(f.end - f.start, 0.2, 2 * kFrame);
      // Last seen one frame before it lands.
      EXPECT_LT(Distance(f.last, target), Distance(centre, target) * 0.05f);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], 0.1, 2 * kFrame);
    EXPECT_NEAR(starts[2] - starts[1], 0.1, 2 * kFrame);
    // Icons are pooled: at most one object per wave, all back in the pool and hidden.
    EXPECT_LE(rec.icons[t].size(), 3u);
    for (eng::SceneObject* icon : rec.icons[t]) EXPECT_FALSE(icon->ActiveSelf());
  }
  EXPECT_GT(
      Distance(main->BalanceWorldPosition(E_CurrencyType::Coin), main->BalanceWorldPosition(E_CurrencyType::RedPacket)),
      20.f);
  EXPECT_EQ(rec.PopTexts(E_CurrencyType::Coin), std::vector<std::string>{"+50"});
  EXPECT_EQ(rec.PopTexts(E_CurrencyType::RedPacket), std::vector<std::string>{"+100"});
  EXPECT_TRUE(rec.PopTexts(E_CurrencyType::Gold).empty());
  // The pop follows the first wave's landing and three punches 0.1 s apart.
  for (const auto& p : rec.pops) EXPECT_NEAR(p.at - t0, 0.2 + 0.3, 3 * kFrame) << p.text;
  EXPECT_EQ(main->mCtrl->coin_txt->GetText(), coinsBefore) << "the balance itself comes from the server";

  // A second effect takes its icons from the pool.
  const auto used = rec.icons;
  Global::ShowCommonEffs(100, 50, 0);
  Seconds(1.5);
  EXPECT_EQ(rec.Flights(E_CurrencyType::Coin), 6);
  EXPECT_EQ(rec.icons, used);
}

TEST_F(CurrencyEffect, EffectsPlayOneAfterTheOther) {
  OpenMainPanel();
  const double t0 = Now();
  Global::ShowCommonEffs(0, 10, 0);
  Global::ShowCommonEffs(0, 20, 0);
  Seconds(2);
  std::vector<double> starts;
  for (const auto& f : rec.flights) starts.push_back(f.start - t0);
  ASSERT_EQ(starts.size(), 6u);
  // The second starts after the first has sent its third wave and waited its pause.
  EXPECT_GE(starts[3], 0.3 - kFrame);
  EXPECT_LT(starts[3], 0.3 + 3 * kFrame);
  EXPECT_EQ(rec.PopTexts(E_CurrencyType::Coin), (std::vector<std::string>{"+10", "+20"}));
  EXPECT_EQ(rec.sounds, 6);
}

// Amounts as each edition plays them; an effect with nothing positive plays nothing and does not
// hold up the next one.
TEST_F(CurrencyEffect, AmountsByEdition) {
  struct Case {
    const char* name;
    bool plain;
    int hong, coin, gold;
    int coinFlights, hongFlights, goldFlights;
    std::vector<std::string> coinPop, hongPop, goldPop;
  };
  const std::vector<Case> cases = {
      {"all three", false, 5, 10, 3, 3, 3, 3, {"+10"}, {"+5"}, {"+3"}},
      {"plain edition: coins only", true, 5, 10, 3, 3, 0, 0, {"+10"}, {}, {}},
      {"plain edition without coins", true, 100, 0, 5, 0, 0, 0, {}, {}, {}},
      {"nothing positive", false, -5, 0, 0, 0, 0, 0, {}, {}, {}},
  };
  OpenMainPanel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Launcher::scenePlainEdition = c.plain;
    Global::ShowCommonEffs(c.hong, c.coin, c.gold);
    Seconds(1.5);
    EXPECT_EQ(rec.Flights(E_CurrencyType::Coin), c.coinFlights);
    EXPECT_EQ(rec.Flights(E_CurrencyType::RedPacket), c.hongFlights);
    EXPECT_EQ(rec.Flights(E_CurrencyType::Gold), c.goldFlights);
    EXPECT_EQ(rec.PopTexts(E_CurrencyType::Coin), c.coinPop);
    EXPECT_EQ(rec.PopTexts(E_CurrencyType::RedPacket), c.hongPop);
    EXPECT_EQ(rec.PopTexts(E_CurrencyType::Gold), c.goldPop);
    EXPECT_EQ(rec.sounds, c.coinFlights + c.hongFlights + c.goldFlights > 0 ? 3 : 0);
    EXPECT_FALSE(tips->isPlayingEff);

    // The next effect starts at once.
    Reset();
    const double t0 = Now();
    Global::ShowCommonEffs(0, 1, 0);
    Seconds(0.1);
    ASSERT_FALSE(rec.flights.empty());
    EXPECT_LT(rec.flights.front().start - t0, 3 * kFrame);
    Seconds(1);
  }
}

}  // namespace

namespace {

// The main panel going away mid-effect: icons in flight still go back to the pool, the later waves
// send none, and the layer is free for the next effect.
TEST_F(CurrencyEffect, MainPanelClosingMidEffect) {
  OpenMainPanel();
  Global::ShowCommonEffs(100, 50, 0);
  Seconds(0.05);
  ASSERT_EQ(rec.flights.size(), 2u);
  ui->CloseUI("MainPanel");
  main = nullptr;
  Seconds(1);
  EXPECT_FALSE(tips->isPlayingEff);
  EXPECT_EQ(rec.flights.size(), 2u) << "no waves after the panel closed";
  EXPECT_TRUE(rec.pops.empty());
  for (const auto& [type, icons] : rec.icons)
    for (eng::SceneObject* icon : icons) EXPECT_FALSE(icon->ActiveSelf());

  Global::ShowCommonEffs(0, 5, 0);
  Seconds(0.5);
  EXPECT_EQ(rec.flights.size(), 2u) << "dropped while no main panel is open";
  EXPECT_TRUE(tips->currencyEffsQueue.empty());

  OpenMainPanel();
  Reset();
  Global::ShowCommonEffs(0, 5, 0);
  Seconds(1);
  EXPECT_EQ(rec.Flights(E_CurrencyType::Coin), 3);
  EXPECT_EQ(rec.PopTexts(E_CurrencyType::Coin), std::vector<std::string>{"+5"});
}

}  // namespace
