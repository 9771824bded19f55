#pragma once
// A headless view with the UI manager and no cameras or timer, for the panels of the start-up chain.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TestDriver.h"
#include "engine/ui/View.h"
#include "game/ui/UIManager.h"
#include "support/HeadlessGame.h"

class StartupUiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    hstest::HeadlessUiOptions o;
    o.cameras = o.timer = false;
    ASSERT_NE(hstest::StartHeadlessUi(driver, &error, o), nullptr) << error;
    ui = UIManager::Instance();
  }
  void TearDown() override {
    UIManager::ResetForTests();
    eng::View::Stop();
  }

  eng::TestDriver driver{1.0 / 60};
  UIManager* ui = nullptr;
};
