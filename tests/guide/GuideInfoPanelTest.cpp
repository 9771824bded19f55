// The beginner task card: captions by task type, the progress and reward texts, and where the jump
// button leads.
#include "GuideFixture.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/guide/GuideInfoPanel.h"

namespace {

// Stand-ins for panels of other modules, known by name only.
class FakeYard : public BaseUI {
 public:
  const char* PanelName() const override { return "YardMangePanel"; }
};
class FakeKitchen : public BaseUI {
 public:
  const char* PanelName() const override { return "KichenPanel"; }
};

class GuideInfoCard : public ::testing::Test, public GuideFixture {
 protected:
  void SetUp() override {
    Start({750, 1624});
    UIManager::RegisterPanel("YardMangePanel", [] { return std::make_unique<FakeYard>(); });
    UIManager::RegisterPanel("KichenPanel", [] { return std::make_unique<FakeKitchen>(); });
    // The hook is global and captures this fixture, so TearDown has to clear it; a later call
    // would otherwise reach a destroyed object.
    GameHooks::OpenOrderDetail = [this] { ++orderOpens; };
  }
  void TearDown() override {
    GameHooks::OpenOrderDetail = nullptr;
    Stop();
  }
  // Opens the card for a task of the given type with progress 1 of 3 and a reward of 200, the
  // values behind the texts expected below. Settle gives the panel time to load before it is
  // fetched, and the callers assert the result before using it.
  GuideInfoPanel* Open(int type) {
    GuidetaskInfo task{};
    task.guide_task_name = "种植作物";
    task.guide_task_type = type;
    task.guide_task_text = "在空地上种下一株作物";
    task.guide_task_reward = 200;
    GuideTaskResponse r{};
    r.num = 1;
    r.guide_num = 3;
    ui->OpenUI<GuideInfoPanel>(std::make_shared<GuidePanelParameter>(task, r));
    Settle(40);
    return ui->GetUI<GuideInfoPanel>();
  }
  int orderOpens = 0;
};

TEST_F(GuideInfoCard, TextsAndCaptionByType) {
  struct Case {
    int type;
    std::string caption;
  } cases[] = {
      {1, "去种植"}, {2, "去升级"}, {3, "去完成"}, {4, "去制作"}, {9, "去完成"}};  // 9: the template's own caption
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GuideInfoPanel* p = Open(c.type);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->mCtrl->jumpTo_txt->GetText(), c.caption);
    // Type 9 has no caption of its own, so JumpCaption returns an empty optional and the
    // template's text stays on the button.
    EXPECT_EQ(GuideInfoPanel::JumpCaption(c.type).has_value(), c.type != 9);
    EXPECT_EQ(p->mCtrl->title_txt->GetText(), "种植作物");
    EXPECT_EQ(p->mCtrl->describe_txt->GetText(), "描述：在空地上种下一株作物\n进度：1/3");
    EXPECT_EQ(p->mCtrl->reward_txt->GetText(), "<sprite name=coin>  +200");
    // The next pass opens the same panel with another type, so this one is closed first.
    ui->CloseUI(GuideInfoPanel::kPanelName);
    Settle(2);
  }
}

TEST_F(GuideInfoCard, JumpOpensThePlaceOfTheTaskAndCloses) {
  // Type 1 expects neither a panel nor a call of the hook: its click only closes the card.
  struct Case {
    int type;
    const char* opens;  // panel asked for, or null
    int orderOpens;
  } cases[] = {{4, "KichenPanel", 0}, {2, "YardMangePanel", 0}, {3, nullptr, 1}, {1, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    orderOpens = 0;
    GuideInfoPanel* p = Open(c.type);
    ASSERT_NE(p, nullptr);
    p->mCtrl->jumpTo_btn->onClick.Invoke();
    // Looked up before the next Settle, while the requested panel is still registered; after its
    // failed load there would be nothing to find.
    if (c.opens) EXPECT_NE(ui->FindGroup(c.opens), nullptr);
    EXPECT_EQ(orderOpens, c.orderOpens);
    EXPECT_EQ(ui->FindGroup(GuideInfoPanel::kPanelName), nullptr);
    Settle(2);  // the stand-ins have no template: their load fails and they unregister
  }
}

}  // namespace
