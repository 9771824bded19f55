// Frame cost of a busy panel over a busy world, against the floor of a bare SDL software loop.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/assets/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "support/BareSdlLoop.h"

using namespace eng;

namespace {

// 100 world sprites and 300 widgets (100 of them labels) under the UI root.
struct BenchScene {
  // The driver is declared further down but has an initialiser, so it is already built when this
  // body asks it for the engine.
  explicit BenchScene(RenderBackend backend) {
    ViewOptions o;
    o.backend = backend;
    o.width = 750;
    o.height = 1624;
    // Ignoring the display settings and fixing size and insets keeps the layout the same from one
    // machine to another.
    o.readDisplaySettings = false;
    o.insets = SafeInsets{};
    std::string error;
    if (!View::Start(driver.GetEngine(), o, &error)) std::abort();
    View::CreateCameras();
    SceneObject* root = View::CreateUIRoot();
    const char* pictures[] = {"Crop/20001_ripe.png", "Crop/20004_grow.png", "Icon/Item/20003.png", "Icon/coin.png"};
    for (int i = 0; i < 100; ++i) {
      SceneObject* s = SceneObject::Create("sprite" + std::to_string(i));
      // Ten columns by ten rows, with integer division picking the row: sprite 57 is in column 7
      // and row 5, at x = -3 + 4.62 = 1.62 and y = -6 + 6.5 = 0.5.
      s->GetTransform().localPosition = {-3.f + (i % 10) * 0.66f, -6.f + (i / 10) * 1.3f, 0};
      auto* r = s->AddComponent<SpriteRenderer>();
      r->SetSprite(TextureCache::Get().LoadNow(pictures[i % 4]));
      // Seven layers against four pictures: the cycles share no factor, so every picture turns up
      // on every layer.
      r->sortingOrder = i % 7;
    }
    for (int i = 0; i < 200; ++i) {
      SceneObject* o = SceneObject::Create("img" + std::to_string(i), root);
      auto* rt = o->AddComponent<RectTransform>();
      // Ten columns by twenty rows; the last image, 199, lands at x = 294 and y = 630.
      rt->rectShape.anchoredPosition = {-300.f + (i % 10) * 66, -700.f + (i / 10) * 70};
      rt->rectShape.sizeDelta = {i % 3 == 0 ? 120.f : 60.f, 60};
      auto* img = o->AddComponent<Image>();
      // Every third image, 67 of the 200, is a wider sliced button; the rest are plain pictures.
      if (i % 3 == 0) {
        img->SetSprite(TextureCache::Get().LoadNow("UI/btn_green.png"));
        img->type = ImageType::Sliced;
        img->border = {48, 44, 48, 40};
        o->AddComponent<Button>();
      } else {
        img->SetSprite(TextureCache::Get().LoadNow(pictures[i % 4]));
      }
    }
    for (int i = 0; i < 100; ++i) {
      SceneObject* o = SceneObject::Create("txt" + std::to_string(i), root);
      auto* rt = o->AddComponent<RectTransform>();
      rt->rectShape.anchoredPosition = {-260.f + (i % 4) * 170, -760.f + (i / 4) * 60};
      rt->rectShape.sizeDelta = {160, 50};
      auto* t = o->AddComponent<Text>();
      // Odd labels are plain text with a number, even ones put an inline sprite before it, so
      // label 4 reads as the coin followed by 148. Both text paths are exercised.
      t->SetText(i % 2 ? "收获 " + std::to_string(i) : "<sprite name=coin> " + std::to_string(i * 37));
      t->fontSize = 26;
      t->outlineWidth = i % 5 == 0 ? 2 : 0;
    }
    driver.Step(2);  // labels render once; later frames reuse them
  }
  // The destructor body runs before the members are destroyed, so the view stops while the
  // driver's engine still exists.
  ~BenchScene() { View::Stop(); }
  TestDriver driver{1.0 / 60};
};

void BM_BareSoftwareCopy(benchmark::State& state) {
  hstest::BareSdlLoop bare;
  for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_BareSoftwareCopy)->Unit(benchmark::kMillisecond);

void BM_Scene400Offscreen(benchmark::State& state) {
  BenchScene scene(RenderBackend::Offscreen);
  // The constructor has already stepped twice, so the loop times settled frames rather than the
  // first label rendering.
  for (auto _ : state) scene.driver.Step(1);
}
BENCHMARK(BM_Scene400Offscreen)->Unit(benchmark::kMillisecond);

// Both loops in one measurement, alternating, so machine noise hits them alike.
void BM_SceneVsBareRatio(benchmark::State& state) {
  BenchScene scene(RenderBackend::Offscreen);
  hstest::BareSdlLoop bare;
  using Clock = std::chrono::steady_clock;
  double sceneTime = 0, bareTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    scene.driver.Step(1);
    auto t1 = Clock::now();
    bare.Frame();
    auto t2 = Clock::now();
    sceneTime += std::chrono::duration<double>(t1 - t0).count();
    bareTime += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["scene_ms"] = 1000 * sceneTime / state.iterations();
  state.counters["bare_ms"] = 1000 * bareTime / state.iterations();
  // Ratio of the totals, not a mean of per-frame ratios: 0.9 s against 0.3 s over 100 frames gives
  // 9 ms, 3 ms and a ratio of 3.
  state.counters["ratio"] = sceneTime / bareTime;
}
BENCHMARK(BM_SceneVsBareRatio)->Unit(benchmark::kMillisecond);

// Logic only: the same scene with nothing drawn (layout, input, updates, loads) and 20 looping
// tweens moving, scaling and fading widgets.
void BM_Scene400LogicOnly(benchmark::State& state) {
  BenchScene scene(RenderBackend::None);
  Engine& engine = scene.driver.GetEngine();
  // Advances the tweens once per frame in their own phase, with scaled and unscaled time. The
  // handle is kept so the hook can be removed at the end.
  auto hook = engine.AddPhaseHook(Phase::Tweens, [] {
    TweenManager::Instance().Update(static_cast<float>(Time::deltaTime()),
                                    static_cast<float>(Time::unscaledDeltaTime()));
  });
  SceneObject* root = eng::Scene::Current().FindPath("UIRoot");
  for (int i = 0; i < 20; ++i) {
    // Steps of 7 reach child 133 at most, which stays among the 200 images when these come first
    // under the root; DOFade needs an Image, and labels have none. As 7i and i leave the same
    // remainder by 3, the moved widgets are then the buttons, and the scaled and faded ones plain
    // pictures.
    SceneObject* o = root->GetChild(i * 7);
    if (i % 3 == 0)
      DOLocalMoveY(o, o->GetTransform().localPosition.y + 40, 0.8f)->SetLoops(-1, LoopType::Yoyo);
    else if (i % 3 == 1)
      DOScale(o, 1.2f, 0.5f)->SetLoops(-1, LoopType::Yoyo);
    else
      DOFade(o->GetComponent<Image>(), 0.2f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
  }
  // Lets the new tweens get going before the timing starts.
  scene.driver.Step(2);
  for (auto _ : state) scene.driver.Step(1);
  // Read before Clear, which would leave nothing to count. The tweens loop without end, so none
  // finishes during the run.
  state.counters["tweens"] = static_cast<double>(TweenManager::Instance().Count());
  // The manager is a singleton that outlives this scene, so its tweens must go before the widgets
  // they point to are destroyed.
  TweenManager::Instance().Clear();
  engine.RemovePhaseHook(hook);
}
BENCHMARK(BM_Scene400LogicOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
