#pragma once
// The headless app for tests: the engine on a manual clock (no Qt loop, no window), with helpers
// to touch, press keys, move time, find objects and look at the picture.
//
//   qv::test::HeadlessApp app;                 // an Android phone by default
//   app.stage().scenesLayer()->insert(...);
//   app.tapOn("sendButton");
//   app.advance(200);
//   EXPECT_TRUE(qv::test::comparePng(app.render(), qv::test::goldenPath("chat.png")));
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "platform/anim/transition.h"
#include "platform/display/stage.h"
#include "platform/host/headless_host.h"
#include "platform/loop/event_loop.h"
#include "platform/scene/scene.h"
#include "platform/system/device_profile.h"

namespace qv::test {

class HeadlessApp {
 public:
  explicit HeadlessApp(const DeviceProfile& profile = DeviceProfile{});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  ManualClock& clock() { return clock_; }
  EventLoop& loop() { return host_->loop(); }
  Stage& stage() { return host_->stage(); }
  HeadlessHost& host() { return *host_; }
  const ContentArea& contentArea() const { return host_->contentArea(); }
  Transitions& transitions() { return *transitions_; }
  SceneManager& scenes() { return *scenes_; }

  // Moves the manual clock; everything due on the way runs in order.
  void advance(int64_t ms) { loop().advance(ms); }
  // Runs what is due now (posted calls, zero timers) without moving time.
  void settle() { loop().settle(); }

  // One touch event at a content point; what it starts runs before this returns.
  void touch(int id, TouchPhase phase, float x, float y);
  // Began and ended at one point.
  void tap(float x, float y, int id = 0);
  // Taps the centre of the topmost shown object whose name or text is `nameOrText`; false (and
  // nothing happens) when there is none.
  bool tapOn(const std::string& nameOrText, int id = 0);
  // Began at `from`, `steps` moves on the straight way to `to` (`stepMs` apart), ended at `to`.
  void drag(Point from, Point to, int steps = 8, int64_t stepMs = 16, int id = 0);

  // A key event; whether a listener handled it.
  bool key(const std::string& name, KeyPhase phase = KeyPhase::Down);
  // Down then up; whether the up was handled.
  bool pressKey(const std::string& name);

  // The first object (in drawing order) named `nameOrText`, else the first text reading it.
  DisplayObject* find(const std::string& nameOrText) const;
  Text* findText(const std::string& text) const;

  // The screen's picture at its pixel size (the status bar band over the top, as the phone shows it).
  QImage render() const { return host_->render(); }
  // The stage alone at the screen's pixel size, without the status bar (for pictures of what the
  // painter and the widgets draw up there).
  QImage renderStageOnly() const;
  bool renderPng(const std::string& path) const { return host_->snapshot(path); }

 private:
  ManualClock clock_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Transitions> transitions_;
  std::unique_ptr<SceneManager> scenes_;
};

// The expected picture `name` in tests/golden/.
std::string goldenPath(const std::string& name);

// Compares `actual` with the PNG at `expectedPath`: equal sizes, and no more than
// `allowedFraction` of the pixels differ in a channel by more than `tolerance` (0..255). On a
// failure the actual picture is written beside the expected one as "<name>.actual.png". With
// QV_UPDATE_GOLDEN=1 in the environment the expected picture is written instead.
::testing::AssertionResult comparePng(const QImage& actual, const std::string& expectedPath,
                                      int tolerance = 2, double allowedFraction = 0.0);

}  // namespace qv::test
