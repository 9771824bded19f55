/*
 * Makes the console's four component types known to the engine's component registry by name. Each
 * registration carries a function that receives a component, a binder and its JSON data, and binds
 * the listed reference members with the component's owner as the starting object.
 */
#include "game/sdkconsole/SdkConsoleModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/sdkconsole/FunctionTest.h"
#include "game/sdkconsole/LoggerView.h"
#include "game/sdkconsole/NorvRToggleEx.h"
#include "game/sdkconsole/SampleTest.h"

void RegisterSdkConsole() {
  using json = nlohmann::json;
  eng::RegisterBound<NorvRToggleEx>("NorvRToggleEx", [](NorvRToggleEx& c, eng::Binder& b, const json& d) {
    HS_BIND_IN(c, b, c.Owner(), d, tog, txtResult);
  });
  eng::RegisterBound<LoggerView>("LoggerView", [](LoggerView& c, eng::Binder& b, const json& d) {
    HS_BIND_IN(c, b, c.Owner(), d, scrollRect, txtItem, btnClear);
  });
  eng::RegisterBound<SampleTest>("SampleTest", [](SampleTest& c, eng::Binder& b, const json& d) {
    // These are the member names exactly as SampleTest declares them, odd spellings included; a
    // renamed member has to be changed here too.
    HS_BIND_IN(c, b, c.Owner(), d, btnOneKey, btnFirst, btntouristLogin, btnWxLogin, btnAntiAddiction,
               btnAuthentication, btnHple, btnAbout, btnShushu, btnRewardAd, btnInterAd, btnSplashAd, btnNativeAd,
               btnCloseAd, btnNorvRinit, btnInit, btnNorvRPass, btnCancelAccount, btnDrivceTest);
  });
  eng::RegisterBound<FunctionTest>("FunctionTest", [](FunctionTest& c, eng::Binder& b, const json& d) {
    // The order here does not affect the run, which takes its order from FunctionTest::StartRun.
    HS_BIND_IN(c, b, c.Owner(), d, init3rd, init, touristLogin, authenti, antiAddi, help, about, cancel, splash, reward,
               insertAd, feedAd, withdrawal, wxLogin, btnStart);
  });
}
