// The server's tutorial chain over the main panel's layout, driven by real taps through the input
// system: the continue button, then the highlighted controls. Each step is saved as a picture
// (screenshots/guide/) for review.
#include <fstream>
#include <functional>

#include "BuildPaths.h"
#include "GuideFixture.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideController.h"
#include "game/net/RecordJson.h"

namespace {

class GuideSteps : public ::testing::TestWithParam<Shape>, public GuideFixture {
 protected:
  void SetUp() override {
    Start(GetParam());
    std::ifstream in(std::string(HS_SOURCE_DIR) + "/server/data/New_guide_Config.json");
    ASSERT_TRUE(in) << "tutorial chain of the server";
    nlohmann::json j;
    j["New_guide_Config"] = nlohmann::json::parse(in);
    CNew_guide_Config table;
    ASSERT_FALSE(rec::FromJson(j, table).has_value());
    CNew_guide_Config copy = table;
    gm->InitGuideConfig(copy);
    std::string error;
    main = eng::AssetLoader::InstantiateNow("MainPanelArt", uiRoot, &error);
    ASSERT_NE(main, nullptr) << error;
    Settle(3);
  }
  void TearDown() override { Stop(); }

  eng::SceneObject* Node(const std::string& name) { return eng::Binder::FindNode(main, name); }
  eng::RectTransform* Rect(const std::string& name) { return eng::RectOf(Node(name)); }
  eng::Button* Btn(const std::string& name) { return Node(name)->GetComponent<eng::Button>(); }
  void Tap(SDL_FRect r) {
    eng::Point2 p{r.x + r.w / 2, r.y + r.h / 2};
    eng::Input::Get().PointerDown(p);
    driver.Step(1);
    eng::Input::Get().PointerUp(p);
    driver.Step(2);
  }
  void Shot(const std::string& step) {
    auto dir = std::filesystem::path(HS_BINARY_DIR) / "screenshots" / "guide";
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(eng::View::SaveScreenshot(
        (dir / ("guide_" + step + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png"))
            .string(),
        &error))
        << error;
  }
  void ExpectHoleOn(eng::RectTransform* t) {
    eng::CutoutOverlay* o = Panel()->mCtrl->mask->mask.Get();
    SDL_FRect want = eng::ScreenRectOf(t), got = o->HoleOnScreen();
    EXPECT_NEAR(got.x + got.w / 2, want.x + want.w / 2, 0.05f);
    EXPECT_NEAR(got.y + got.h / 2, want.y + want.h / 2, 0.05f);
    EXPECT_GT(got.w, want.w);  // the margin shows around it
    EXPECT_GT(got.h, want.h);
  }
  eng::SceneObject* main = nullptr;
};

TEST_P(GuideSteps, FirstStepsOfTheServerChainByTaps) {
  int orderClicks = 0;
  Btn("order_btn")->onClick.AddListener([&] { ++orderClicks; });
  // What the main panel's holder registers.
  gm->RegGuideInfo(20002, GuideInfo(Rect("orderbg_btn"), Btn("orderbg_btn"), false, nullptr));
  gm->RegGuideInfo(20003, GuideInfo(Rect("order_btn"), Btn("order_btn"), false, nullptr));
  eng::SceneObject* plot = Node("plantbtn_1");
  gm->RegGuideInfo(30001, GuideInfo(eng::RectOf(plot->GetChild(0)), plot->GetComponent<eng::Button>(), false, nullptr));
  gm->RegGuideInfo(50001, GuideInfo(Rect("guideTask_btn"), nullptr, false, nullptr));

  gm->DoGuide(10001);
  Settle(40);
  ASSERT_NE(Panel(), nullptr);
  Shot("10001_welcome");
  Tap(eng::ScreenRectOf(eng::RectOf(Panel()->mCtrl->next_btn->Owner())));
  EXPECT_EQ(gm->curGuideId, 20002);
  ExpectHoleOn(Rect("orderbg_btn"));
  Settle(30);
  Shot("20002_order_strip");

  // A tap outside the cut-out is caught; inside it reaches the strip.
  Tap(eng::ScreenRectOf(Rect("kitchen_btn")));
  EXPECT_EQ(gm->curGuideId, 20002);
  Tap(eng::ScreenRectOf(Rect("orderdes_txt")));
  EXPECT_EQ(gm->curGuideId, 20003);
  ExpectHoleOn(Rect("order_btn"));
  Settle(30);
  Shot("20003_order_button");
  Tap(eng::ScreenRectOf(Rect("order_btn")));
  EXPECT_EQ(orderClicks, 1);         // its own action ran
  EXPECT_EQ(gm->curGuideId, 20003);  // 20004 waits for the order panel, which is not in this test
  EXPECT_TRUE(gm->isGuiding);

  // The sow bubble, as the plot list shows it, over the first plot.
  plot->SetActive(true);
  plot->GetTransform().localPosition = {-200, -330, 0};
  gm->DoGuide(30001);  // game code moves on
  Settle(30);
  ExpectHoleOn(eng::RectOf(plot->GetChild(0)));
  Shot("30001_first_plot");
  plot->SetActive(false);
  gm->DoGuide(50001);
  Settle(30);
  ExpectHoleOn(Rect("guideTask_btn"));
  Shot("50001_guide_task");
}

// The skip button, shown five seconds into any step, sits on no control of the main panel: a tap
// meant for the control would end the tutorial.
TEST_P(GuideSteps, SkipButtonCoversNoControlOfTheMainPanel) {
  gm->DoGuide(10001);
  Settle(2);
  ASSERT_NE(Panel(), nullptr);
  Panel()->ShowSkipButton();
  Settle(2);
  const SDL_FRect skip = eng::ScreenRectOf(eng::RectOf(Panel()->mCtrl->skip_btn->Owner()));
  ASSERT_GT(skip.w, 0);
  EXPECT_GE(skip.x, 0);
  EXPECT_GE(skip.y, 0);
  EXPECT_LE(skip.x + skip.w, GetParam().w);
  EXPECT_LE(skip.y + skip.h, GetParam().h);
  int controls = 0;
  std::function<void(eng::SceneObject*)> visit = [&](eng::SceneObject* o) {
    if (!o->ActiveInHierarchy()) return;
    if (o->GetComponent<eng::Button>()) {
      ++controls;
      const SDL_FRect r = eng::ScreenRectOf(eng::RectOf(o));
      SDL_FRect overlap;
      EXPECT_FALSE(SDL_IntersectFRect(&skip, &r, &overlap)) << "the skip button covers " << o->Name();
    }
    for (eng::SceneObject* c : o->Children()) visit(c);
  };
  visit(main);
  EXPECT_GT(controls, 8);  // the panel's buttons were found
}

// Every text of the server's chain fits its place: the bubble's box, the hand's caption.
TEST_P(GuideSteps, TextsOfTheChainFitTheirBoxes) {
  gm->DoGuide(10001);
  Settle(2);
  ASSERT_NE(Panel(), nullptr);
  GuidePanelCtrl* c = Panel()->mCtrl;
  eng::RectTransform* box = eng::RectOf(c->des_txt->Owner());
  eng::RectTransform* caption = eng::RectOf(c->finger_txt->Owner());
  ASSERT_GT(box->Width(), 0);
  int texts = 0;
  for (const auto& [id, info] : gm->GuideDict) {
    if (!info.config) continue;
    SCOPED_TRACE(id);
    c->des_txt->SetText(info.config->guide_text);
    EXPECT_LE(c->des_txt->PreferredHeight(box->Width()), box->Height()) << info.config->guide_text;
    c->finger_txt->SetText(info.config->guide_icon_text);
    EXPECT_LE(c->finger_txt->PreferredWidth(), caption->SizeDelta().x) << info.config->guide_icon_text;
    ++texts;
  }
  EXPECT_GT(texts, 15);
}

INSTANTIATE_TEST_SUITE_P(Screens, GuideSteps,
                         ::testing::Values(Shape{750, 1624}, Shape{1080, 2340}, Shape{1080, 1920}, Shape{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
