#pragma once
// The real game, headless, against the real game server (development mode, own port and files)
// and the Java stand-in: one world per test process (a process has one VM), brought into the
// homestead once and then driven by the tests through its panels.
#include "LocalServer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/http/HttpClient.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Services.h"
#include "engine/prefs/Prefs.h"
#include "engine/input/Input.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/CommonTips.h"
#include "engine/ui/View.h"
#include "game/core/StateMachine.h"
#include "game/core/launch/GameBoot.h"
#include "game/core/launch/GameHooks.h"
#include "game/core/launch/GameManager.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuidePanel.h"
#include "game/net/AppConfig.h"
#include "game/net/HttpHeaders.h"
#include "game/net/NetTools.h"
#include "game/scene/MainPanel.h"
#include "game/scene/SceneModule.h"
#include "game/ui/UIManager.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace hstest {

namespace fs = std::filesystem;

inline int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

class GameWorld {
 public:
  static GameWorld& Get() {
    static GameWorld w;
    Built() = true;
    return w;
  }

  bool ok = false;
  std::string error;
  fs::path dir;
  eng::TestDriver driver{1.0 / 60};

  // Frames with a little real time each, so that the server and the stand-in can answer.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      driver.Step(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }
  // Game time passes quickly; real time a little, for answers in flight.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      driver.Step(1);
      if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  template <class T>
  T* WaitPanel(double seconds = 10) {
    T* p = nullptr;
    RunUntil([&] { return (p = UIManager::Instance()->GetUI<T>()) != nullptr; }, seconds);
    return p;
  }
  bool WaitClosed(const std::string& name, double seconds = 10) {
    return RunUntil([&] { return UIManager::Instance()->GetUI(name) == nullptr; }, seconds);
  }
  // Closes every panel but the main panel and the tips layer.
  void CloseExtraPanels() {
    for (const char* name : {"PlantPanel", "PlantListUnlockPanel", "UnlockPlantPanel", "PlantAcceleratePanel",
                             "OrderDetailPanel", "OrderCompletePanel", "CoinNotEnoughPanel", "SurprisePanel",
                             "CommonTipsPanel", "OfflineRewardPanel"})
      if (UIManager::Instance()->GetUI(name)) UIManager::Instance()->CloseUI(name);
    RunFrames(3);
  }

  void StandIn(const std::string& key, const std::string& value) {
    eng::JavaClass("com.homestead.standin.StandIn").CallStatic<void>("set", key, value);
  }
  int CallCount(const std::string& method) {
    return eng::JavaClass("com.homestead.standin.StandIn").CallStatic<int>("callCount", method);
  }
  std::string Events() const {
    std::ifstream in(dir / "standin" / "events.jsonl");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  size_t EventCount(const std::string& name) const {
    const std::string all = Events(), key = "\"name\":\"" + name + "\"";
    size_t n = 0;
    for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at + 1)) ++n;
    return n;
  }

  // A tap at a screen point: press, a frame, release, a frame.
  void TapScreen(eng::Point2 screen) {
    eng::Input::Get().PointerDown(screen);
    driver.Step(1);
    eng::Input::Get().PointerUp(screen);
    driver.Step(1);
  }
  // A tap on the centre of a UI node, where the player would put a finger.
  bool Tap(eng::SceneObject* node) {
    eng::RectTransform* rt = node ? eng::RectOf(node) : nullptr;
    if (!rt) return false;
    eng::Point2 c[4];
    rt->GetWorldCorners(c);
    const eng::Point2 ui{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    TapScreen({ui.x + eng::Screen::Width() / 2.f, eng::Screen::Height() / 2.f - ui.y});
    return true;
  }
  template <class T>
  bool Tap(const eng::Ref<T>& c) {
    return c && Tap(c->Owner());
  }

  // Toasts waiting or on screen.
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    auto* tips = UIManager::Instance()->GetUI<CommonTips>();
    if (!tips) return out;
    for (const auto& m : tips->msgList) out.push_back(m);
    if (tips->uIControl)
      for (eng::SceneObject* child : tips->uIControl->Owner()->Children())
        if (child->ActiveSelf() && child->GetChild(0))
          if (auto* t = child->GetChild(0)->GetComponent<eng::Text>()) out.push_back(t->GetText());
    return out;
  }
  bool TipShown(const std::string& text) {
    for (const auto& t : Tips())
      if (t == text) return true;
    return false;
  }

  std::string Uid() const {
    const std::string* id = HttpHeaders::Get("userId");
    return id ? *id : "";
  }
  // A development endpoint of the server; the answer's data (null on failure). One retry: the
  // server may have closed the idle connection this client would reuse.
  nlohmann::json Dev(const char* method, const std::string& path, const nlohmann::json& body = nullptr) {
    std::string error;
    for (int attempt = 0; attempt < 2; ++attempt) {
      eng::HttpRequest req = NetTools::MakeRequest(method, path, body.is_null() ? std::string() : body.dump());
      bool done = false;
      nlohmann::json out;
      http->Send(std::move(req), [&](eng::HttpResponse& r) {
        done = true;
        if (!r.IsSuccess()) {
          error = r.error;
          return;
        }
        auto j = nlohmann::json::parse(r.body, nullptr, false);
        if (j.is_object() && j.contains("data")) out = j["data"];
      });
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!done && std::chrono::steady_clock::now() < end) {
        http->Wait(20);
        http->Poll();
      }
      if (!done) error = "no answer";
      if (!out.is_null()) return out;
    }
    ADD_FAILURE() << method << " " << path << ": " << error;
    return nlohmann::json::object();
  }
  nlohmann::json Player() { return Dev("GET", "/dev/player?uid=" + Uid()); }
  void AdvanceServerClock(int seconds) { Dev("POST", "/dev/clock", {{"advance_seconds", seconds}}); }

  // A PNG of the screen as it is now, under the build folder.
  void Screenshot(const std::string& name) {
    const fs::path out = fs::path(HS_BINARY_DIR) / "screenshots" / "production";
    fs::create_directories(out);
    std::string e;
    eng::View::WaitForDecodes();
    driver.Step(2);
    if (!eng::View::SaveScreenshot((out / (name + ".png")).string(), &e)) ADD_FAILURE() << "screenshot " << name << ": " << e;
  }

  ~GameWorld() { Shutdown(); }

  // Stops the server and removes the data folder; safe to call twice.
  void Shutdown() {
    server.Stop();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }

  // True once Get() has built the world in this process.
  static bool& Built() {
    static bool built = false;
    return built;
  }

 private:
  GameWorld() {
    dir = fs::temp_directory_path() / ("hs_production_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string setup = std::string("HOMESTEAD_VAR=") + dir.string() + " " + HS_SOURCE_DIR +
                              "/scripts/local-setup.sh >/dev/null";
    if (std::system(setup.c_str()) != 0) {
      error = "local-setup failed";
      return;
    }
    std::ofstream(dir / "standin.properties")
        << "delay_ms=1\nad.fill=success\nad.load_ms=1\nad.timeout_ms=1\nad.auto_watch_ms=1\n";
    const int port = FreePort();
    const std::string d = dir.string();
    if (!server.Ensure("127.0.0.1", port, std::string(HS_BINARY_DIR) + "/server/homestead-server",
                       {"--dev", "--db", d + "/game.db", "--cert", d + "/server-cert.pem", "--key", d + "/server-key.pem",
                        "--token-secret", d + "/sdk-token.key", "--data", std::string(HS_SOURCE_DIR) + "/server/data",
                        "--port", std::to_string(port), "--quiet"},
                       15000, &error))
      return;
    eng::DesktopJvmSettings js;
    js.dataDir = d;
    if (!eng::StartDesktopJvm(js, &error)) return;
    AppConfig config = AppConfig::Get();
    config.uri = "127.0.0.1:" + std::to_string(port);
    config.caFile = d + "/server-cert.pem";
    AppConfig::Use(config);
    eng::Prefs::ConfigureShared({dir / "prefs"});
    eng::HttpSettings hs;
    hs.caFile = config.caFile;
    http = std::make_unique<eng::HttpClient>(hs);

    eng::Platform::ResetQuitForTest();
    eng::InstallServices(driver.GetEngine());
    eng::ViewOptions vo;
    vo.backend = eng::RenderBackend::Offscreen;
    vo.width = 750;
    vo.height = 1624;
    vo.readDisplaySettings = false;
    if (!eng::View::Start(driver.GetEngine(), vo, &error)) return;
    RegisterHomestead();
    if (!StartGame(&error)) return;
    if (!RunUntil([] { return UIManager::Instance()->GetUI<MainPanel>() != nullptr && GameManager::Instance()->LoginSuccess; },
                  60)) {
      error = "the homestead never opened";
      return;
    }
    // The first plot list and the player record are in.
    RunUntil([] { return GameManager::Instance()->UserData->uid != 0; }, 10);
    SkipTutorial();
    RunFrames(30);
    ok = true;
  }

  // A new player starts the tutorial; these tests play without it, as a player who skips it.
  void SkipTutorial() {
    auto skip = [] {
      auto* panel = GuideManager::HasInstance() ? GuideManager::Instance()->Panel() : nullptr;
      return panel && panel->mCtrl && panel->mCtrl->skip_btn && panel->mCtrl->skip_btn->Owner()->ActiveInHierarchy()
                 ? panel->mCtrl->skip_btn.Get()
                 : nullptr;
    };
    if (!RunUntil([&] { return skip() != nullptr; }, 15)) return;  // no tutorial for this player
    Tap(skip()->Owner());
    RunUntil([] { return !GameHooks::Guiding(); }, 5);
  }

  app::LocalServer server;
  std::unique_ptr<eng::HttpClient> http;
};

// Clicks a button as a tap would: only when it is on screen and can be pressed.
inline bool Click(eng::Button* b) {
  if (!b || !b->Owner()->ActiveInHierarchy() || !b->IsInteractable()) return false;
  b->onClick.Invoke();
  return true;
}

// The embedded JVM cannot be unloaded and its threads outlive static destruction, where tearing SDL
// down under them crashed the process after every test had passed. Once the tests are done, stop
// the server, then leave with gtest's verdict.
class LeaveAfterTests : public ::testing::Environment {
 public:
  void TearDown() override {
    if (GameWorld::Built()) GameWorld::Get().Shutdown();
    std::fflush(nullptr);
    std::_Exit(::testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
  }
};
inline ::testing::Environment* const kLeaveAfterTests = ::testing::AddGlobalTestEnvironment(new LeaveAfterTests);

}  // namespace hstest
