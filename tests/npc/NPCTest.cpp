// Customers in the running game: spawning by the courtyard's timings, the lanes and draw order,
// the pool, and purchases paid by the server, day and night.
#include <cmath>
#include <map>
#include <set>

#include "GameWorld.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Scene.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/core/resource/PoolManager.h"
#include "game/scene/GameSceneManager.h"
#include "game/scene/MainSceneLogic.h"
#include "game/scene/npc/NPCController.h"
#include "game/scene/npc/NPCManager.h"

namespace {

using hstest::GameWorld;

constexpr double kFrame = 1.0 / 60;

class Customers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.ok) << w.error;
    w.CloseExtraPanels();
    mgr = NPCManager::Instance();
    mgr->StopGenerateNPC();
    KeepDay();
    WaitAllBack();
  }
  void TearDown() override {
    if (!w.ok) return;
    // The real timings again, from the server's facility table.
    mgr->sheshiConfig.reset();
    mgr->buyTime = 15;
    mgr->indexTime = 5;
    mgr->StartGenerateNPC();
  }

  MainSceneLogic* World() {
    MainSceneLogic* logic = nullptr;
    GameSceneManager::Instance()->GetSceneObj<MainSceneLogic>([&](MainSceneLogic* l, int) { logic = l; });
    w.RunFrames(2);
    return logic;
  }
  // Long days: night falls only when a test makes it.
  void KeepDay() {
    if (MainSceneLogic* logic = World()) {
      if (GameManager::Instance()->EventState() == EEventType::NIGHT) logic->SwitchDay(), mgr->StopGenerateNPC();
      logic->countdown = 100000;
    }
  }
  // Figures walking now, by their root objects.
  static std::vector<NPCController*> Walking() {
    std::vector<NPCController*> out;
    for (eng::SceneObject* root : eng::Scene::Current().Roots())
      if (auto* npc = root->GetComponent<NPCController>(); npc && root->ActiveInHierarchy()) out.push_back(npc);
    return out;
  }
  // Every figure finishes its course (at most 20 s of walking, or a purchase and 10 s more).
  void WaitAllBack() {
    for (int i = 0; i < 60 * 60 && !Walking().empty(); ++i) w.driver.Step(1);
    ASSERT_TRUE(Walking().empty());
  }
  // A figure seen in its first frame has taken one step from its lane's end.
  static bool OnEntry(float x) { return std::fabs(x - 7.f) < 0.05f || std::fabs(x + 5.f) < 0.05f; }
  static CSheshiConfig Facilities(std::vector<std::pair<int, std::string>> rows) {
    CSheshiConfig t;
    for (auto& [id, value] : rows) {
      SheshiInfo info;
      info.sheshi_id = id;
      info.sheshi_value_min = value;
      t.SheshiConfig.push_back(info);
    }
    EXPECT_TRUE(t.InitData());
    return t;
  }
  static CourtyardDataResponse Courtyard(std::vector<int> ids) {
    CourtyardDataResponse r;
    for (int id : ids) r.list.push_back({id, 1});
    return r;
  }

  // Steps frames and records each figure that appears: when, where, which kind.
  struct Spawn {
    double at;
    NPCController* npc;
    eng::Vec3 pos;
    bool buyer;
    int order;  // the walking sprite's sorting order
  };
  std::vector<Spawn> Watch(double seconds) {
    std::vector<Spawn> out;
    std::set<NPCController*> seen;
    for (auto* n : Walking()) seen.insert(n);
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 1; i <= frames; ++i) {
      w.driver.Step(1);
      std::set<NPCController*> now;
      for (auto* n : Walking()) {
        now.insert(n);
        if (!seen.count(n))
          out.push_back({i * kFrame, n, n->GetTransform().position(), n->isBuyNpc,
                         n->walkAnimObj->GetComponent<eng::SpriteRenderer>()->sortingOrder});
      }
      seen = now;
    }
    return out;
  }

  GameWorld& w = GameWorld::Get();
  NPCManager* mgr = nullptr;
};

TEST_F(Customers, StallAndSignboardSetHowLongBuyersBuyAndHowOftenTheyCome) {
  mgr->sheshiConfig = Facilities({{201, "8000"}, {501, "4000"}, {301, "20"}});
  mgr->CourtYardDataResponseCB(Courtyard({201, 301, 501, 999}));  // 999: not in the table, skipped
  EXPECT_FLOAT_EQ(mgr->buyTime, 8.f);
  EXPECT_FLOAT_EQ(mgr->indexTime, 4.f);
  mgr->Seed(7);
  mgr->StartGenerateNPC();
  ASSERT_TRUE(mgr->IsGenerating());

  const auto spawns = Watch(36.5);
  std::vector<double> buyers;
  for (const auto& s : spawns)
    if (s.buyer) buyers.push_back(s.at);
  // One every 12 s from the start (the template may take a frame or two to arrive).
  ASSERT_EQ(buyers.size(), 3u);
  for (size_t i = 0; i < buyers.size(); ++i) EXPECT_NEAR(buyers[i], 12.0 * (i + 1), 0.1) << "buyer " << i;
  for (const auto& s : spawns) {
    if (!s.buyer) continue;
    EXPECT_FLOAT_EQ(s.pos.y, 0.4f);  // the upper lane
    EXPECT_TRUE(OnEntry(s.pos.x)) << s.pos.x;
  }
}

TEST_F(Customers, ABuyerStopsAtTheStallFillsItsRingWhileBuyingAndWalksOn) {
  mgr->buyTime = 8;
  mgr->GenerateNpc(true, NPCManager::kMoveSpeed, true, 8);
  NPCController* npc = nullptr;
  ASSERT_TRUE(w.RunUntil([&] { return !Walking().empty() && (npc = Walking().front()); }, 5));
  EXPECT_FLOAT_EQ(npc->GetTransform().localScale.x, -1.f);  // mirrored: walks to the left
  EXPECT_FLOAT_EQ(npc->RingHolder()->GetTransform().localScale.y, 1.f);
  EXPECT_TRUE(npc->walkAnimObj->ActiveSelf());

  int frames = 0;
  while (npc->state == E_NpcState::Walk && frames < 60 * 15) w.driver.Step(1), ++frames;
  // 6 units at 0.6 a second.
  EXPECT_NEAR(frames * kFrame, 10.0, 0.1);
  EXPECT_LE(npc->GetTransform().position().x, 1.f);
  EXPECT_TRUE(npc->RingHolder()->ActiveSelf());
  w.driver.Step(1);
  EXPECT_TRUE(npc->buyAnimObj->ActiveSelf());
  EXPECT_FALSE(npc->walkAnimObj->ActiveSelf());
  const float x = npc->GetTransform().position().x;

  w.RunFrames(60 * 4);
  EXPECT_NEAR(npc->RingAngle(), 180.f, 10.f);  // half way through the purchase
  w.Screenshot("CustomerBuying");
  EXPECT_FLOAT_EQ(npc->GetTransform().position().x, x);  // standing still while buying
  frames = 0;
  while (npc->state == E_NpcState::Idle && frames < 60 * 10) w.driver.Step(1), ++frames;
  EXPECT_NEAR(frames * kFrame, 4.0, 0.1);
  EXPECT_FALSE(npc->RingHolder()->ActiveSelf());
  w.RunFrames(60);
  EXPECT_LT(npc->GetTransform().position().x, x);
  WaitAllBack();
}

TEST_F(Customers, PassersByComeEvery6To12SecondsFromEitherSideAndDrawAboveBuyers) {
  mgr->sheshiConfig = Facilities({{201, "15000"}, {501, "5000"}});
  mgr->CourtYardDataResponseCB(Courtyard({201, 501}));
  mgr->Seed(11);
  mgr->StartGenerateNPC();
  const auto spawns = Watch(101);
  mgr->StopGenerateNPC();
  std::vector<Spawn> passers;
  for (const auto& s : spawns)
    if (!s.buyer) passers.push_back(s);
  ASSERT_GE(passers.size(), 8u);
  std::set<bool> sides;
  double last = 0;
  for (const auto& s : passers) {
    EXPECT_FLOAT_EQ(s.pos.y, -0.3f);
    EXPECT_TRUE(OnEntry(s.pos.x)) << s.pos.x;
    sides.insert(s.pos.x > 0);
    EXPECT_GE(s.at - last, 6.0 - 0.05);
    EXPECT_LE(s.at - last, 12.0 + 0.1);
    last = s.at;
  }
  EXPECT_EQ(sides.size(), 2u) << "passers-by come from both sides";
  // Passers-by are drawn above buyers: template order 30 plus 6 against 3.
  int buyerSpawns = 0;
  for (const auto& s : spawns) {
    EXPECT_EQ(s.order, 30 + (s.buyer ? NPCManager::kBuyerOrder : NPCManager::kPasserOrder));
    buyerSpawns += s.buyer;
  }
  EXPECT_EQ(buyerSpawns, 5);  // every 20 s
  WaitAllBack();
}

TEST_F(Customers, AFigureBackFromThePoolHasItsFirstSortingOrders) {
  eng::SceneObject* figure = nullptr;
  PoolManager::Instance()->GetObj("NPC_03", [&](eng::SceneObject* o) { figure = o; });
  ASSERT_TRUE(w.RunUntil([&] { return figure != nullptr; }, 5));
  auto* npc = figure->GetComponent<NPCController>();
  ASSERT_NE(npc, nullptr);
  std::map<eng::SpriteRenderer*, int> first;
  for (auto& r : npc->renderers) first[r.Get()] = r->sortingOrder;
  ASSERT_EQ(first.size(), 4u);  // walking, buying, ring and its fill

  for (int round = 0; round < 2; ++round) {
    figure->GetTransform().SetPosition({7, -0.3f, 0});
    npc->SetOrder(NPCManager::kPasserOrder);
    for (auto& [r, order] : first) EXPECT_EQ(r->sortingOrder, order + NPCManager::kPasserOrder);
    npc->InitNPC(true, NPCManager::kMoveSpeed, false, 0);
    w.RunFrames(static_cast<int>(20.5 / kFrame));
    ASSERT_FALSE(figure->ActiveSelf()) << "a passer-by leaves after 20 s";
    EXPECT_EQ(figure->Parent(), PoolManager::Instance()->poolDic["NPC_03"]->fatherObj.Get());
    for (auto& [r, order] : first) EXPECT_EQ(r->sortingOrder, order) << "round " << round;
    // Taken again (the pool hands out its figures in turn), it starts from the same orders.
    std::vector<eng::SceneObject*> others;
    eng::SceneObject* again = nullptr;
    for (int i = 0; i < 50 && again != figure; ++i) {
      again = nullptr;
      PoolManager::Instance()->GetObj("NPC_03", [&](eng::SceneObject* o) { again = o; });
      ASSERT_TRUE(w.RunUntil([&] { return again != nullptr; }, 5));
      if (again != figure) others.push_back(again);
    }
    for (eng::SceneObject* o : others) PoolManager::Instance()->PushObj(o);
    ASSERT_EQ(again, figure);
  }
  PoolManager::Instance()->PushObj(figure);
}

TEST_F(Customers, AtNightfallSpawningStopsAndABuyerAtTheStallFinishesAndIsPaid) {
  mgr->StartGenerateNPC();
  ASSERT_TRUE(mgr->IsGenerating());
  mgr->GenerateNpc(false, NPCManager::kMoveSpeed, true, 3);
  NPCController* npc = nullptr;
  ASSERT_TRUE(w.RunUntil([&] { return !Walking().empty() && (npc = Walking().front()); }, 5));
  EXPECT_FLOAT_EQ(npc->GetTransform().localScale.x, 1.f);
  EXPECT_FLOAT_EQ(npc->RingHolder()->GetTransform().localScale.y, -1.f);
  for (int i = 0; i < 60 * 15 && npc->state == E_NpcState::Walk; ++i) w.driver.Step(1);
  ASSERT_EQ(npc->state, E_NpcState::Idle);
  EXPECT_GE(npc->GetTransform().position().x, 1.f);

  MainSceneLogic* logic = World();
  ASSERT_NE(logic, nullptr);
  eng::LogCapture log;
  logic->SwitchNight();
  EXPECT_FALSE(mgr->IsGenerating());
  EXPECT_TRUE(log.Contains("NPC停止刷新"));
  // The server pays at most one customer per buying time and gap: let its clock move on.
  w.AdvanceServerClock(60);
  const nlohmann::json before = w.Player();
  ASSERT_TRUE(w.RunUntil([&] { return log.Contains("NPC购买完毕"); }, 15));
  ASSERT_TRUE(w.RunUntil([&] { return GameManager::Instance()->UserData->reward > before["reward"].get<int>(); }, 10));
  const nlohmann::json after = w.Player();
  EXPECT_GT(after["reward"].get<int>(), before["reward"].get<int>());
  EXPECT_GT(after["copper_coin"].get<int>(), before["copper_coin"].get<int>());
  EXPECT_EQ(GameManager::Instance()->UserData->copper_coin, after["copper_coin"].get<int>());
  // Nothing new comes at night.
  const auto spawns = Watch(30);
  EXPECT_TRUE(spawns.empty());
  logic->SwitchDay();
  EXPECT_TRUE(mgr->IsGenerating());
  logic->countdown = 100000;
}

// The night pictures are held only by night: none by day, loaded as night falls, let go once the
// day has faded them out (the day's own pictures stay).
class Nightfall : public Customers {};

TEST_F(Nightfall, NightPicturesAreHeldOnlyByNight) {
  MainSceneLogic* logic = World();
  ASSERT_NE(logic, nullptr);
  w.RunFrames(90);  // past a fade an earlier test may have started
  std::vector<eng::SpriteRenderer*> night;
  for (auto& s : logic->mCtrl->nighteffs)
    if (s) night.push_back(s.Get());
  ASSERT_GE(logic->mCtrl->effObj.size(), 2u);
  night.push_back(logic->mCtrl->effObj[1]->GetComponent<eng::SpriteRenderer>());  // the moon
  ASSERT_GE(night.size(), 5u);
  auto held = [&] {
    size_t n = 0;
    for (auto* s : night) n += s->Sprite() != nullptr;
    return n;
  };
  auto cached = [&] {
    size_t n = 0;
    for (auto* s : night) n += eng::TextureCache::Get().Find(s->SpriteAddress()) != nullptr;
    return n;
  };
  EXPECT_EQ(held(), 0u);
  EXPECT_EQ(cached(), 0u);
  ASSERT_TRUE(logic->mCtrl->cloudsObj);
  const std::string daySky = "World/sky_day.png";
  EXPECT_TRUE(eng::TextureCache::Get().Find(daySky));

  logic->SwitchNight();
  mgr->StopGenerateNPC();
  ASSERT_TRUE(w.RunUntil([&] { return held() == night.size(); }, 5));
  logic->SwitchDay();
  mgr->StopGenerateNPC();
  logic->countdown = 100000;
  w.RunFrames(30);  // half way through fading out: still shown
  EXPECT_EQ(held(), night.size() - 1) << "only the moon goes at once";
  w.RunFrames(45);
  EXPECT_EQ(held(), 0u);
  EXPECT_EQ(cached(), 0u);
  EXPECT_TRUE(eng::TextureCache::Get().Find(daySky));
}

}  // namespace
