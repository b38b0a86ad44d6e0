#pragma once
// The main screen's frame built on its own into a content group on the stage: the header, the
// badge and the main menu, with helpers that touch the menu's parts and read its state.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/main_scene_frame.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "support/app_harness.h"

namespace qv::app::testing {

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.signIn(7);
    harness.app().stage().scenesLayer()->insert(content);
    mainFrame = std::make_unique<MainSceneFrame>(frame);
    mainFrame->buildHeader(*content);
    mainFrame->buildMainMenu();
  }

  MainMenu& menu() { return mainFrame->menu(); }
  MainHeader& header() { return mainFrame->header(); }
  bool menuButtonShown() {
    return header().headerMainMenuButtonContainer->isVisible() &&
           !header().standard.headerBackButtonContainer->isVisible();
  }
  bool backButtonShown() {
    return !header().headerMainMenuButtonContainer->isVisible() &&
           header().standard.headerBackButtonContainer->isVisible();
  }
  // The menu's left edge on the screen.
  float menuLeft() { return menu().group()->x(); }
  float closedLeft() { return frame.look.screen.left - menu().width(); }
  // A touch on the edge strip at the screen's left edge, moved to `x` and let go (or cancelled).
  void edgeDrag(float x, TouchPhase last = TouchPhase::Ended) {
    float y = frame.look.contentTop + 100;
    harness.app().touch(1, TouchPhase::Began, frame.look.screen.left + 2, y);
    for (float at : {x / 3, 2 * x / 3, x}) {
      harness.advance(16);
      harness.app().touch(1, TouchPhase::Moved, at, y);
    }
    harness.app().touch(1, last, x, y);
  }
  // Taps the middle of `obj`.
  void tapOn(const DisplayObject& obj) {
    Bounds b = obj.contentBounds();
    harness.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }

  test::AppHarness harness;
  Frame& frame = harness.frame();
  GroupPtr content = Group::make();
  std::unique_ptr<MainSceneFrame> mainFrame;
};

}  // namespace qv::app::testing
