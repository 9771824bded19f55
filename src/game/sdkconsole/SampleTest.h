#pragma once
// One button per SDK function, each making its call and logging what comes back.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/sdk/AdTypes.h"

namespace eng {
class Button;
}

class SampleTest : public eng::Component {
 public:
  eng::Ref<eng::Button> btnOneKey, btnFirst, btntouristLogin, btnWxLogin, btnAntiAddiction, btnAuthentication, btnHple,
      btnAbout, btnShushu, btnRewardAd, btnInterAd, btnSplashAd, btnNativeAd, btnCloseAd, btnNorvRinit, btnInit,
      btnNorvRPass, btnCancelAccount, btnDrivceTest;
  std::string uid;                // the last guest login's id
  AdParamList list;               // the test placements
  AdParamBuilder adParamBuilder;  // the placement last used for the splash

  void Start() override;

  void OnClickOneKey();
  void OnClickFirst();
  void OnClickTouristLogin();
  void OnClickWxLogin();
  void OnClickAuthentication();
  void OnClickAntiAddiction();
  void OnClickHelp();
  void OnClickAbout();
  void OnClickShushu();
  void OnClickNorvRInit();
  void OnClickInit();
  void OnClickNorvRPass();
  void OnClickCancelAccount();
  void OnClickDeviceTest();
  void OnClickRewardAd();
  void OnClickSplashAd();
  void OnClickNativeAd();
  void OnClickInterAd();
  void OnClickCloseAd();

 private:
  const AdParamBuilder* Placement(int index) const { return list.GetAdParamByIndex(index); }
};
