#pragma once
// The base of every screen and overlay of the app: a Scene that holds the Frame and two bags of
// handles, one emptied when a visit ends (exit) and one when the screen is removed.
//
// How to write a screen (the sign-in screen, src/app/frame/screens/login_params.h with
// src/app/signin/login_scene.h and login_scene.cpp, is the example to copy):
//  1. Its parameter record in a small header of its own, typed, read and written at the JSON
//     boundary only (the scene manager and the back history carry JSON):
//       struct LoginParams { int wrongVersion = 0;
//         static LoginParams read(const nlohmann::json&); nlohmann::json write() const; };
//     Records that other folders open screens with live in src/app/frame/screens/, one header
//     per screen; params_io.h reads the values.
//  2. The screen: `class LoginScene final : public AppScene` with
//     `static constexpr const char* kName = kLoginScene;` (the names live in constants.h, so that
//     screens can open one another before both exist) and a constructor taking `Frame&`. create()
//     builds the tree into view() from `LoginParams::read(params)`.
//  3. Everything that calls back is a Handle the screen keeps: for one visit with
//     `visit(frame().screenSlots.globalBackKeyFunction.set([this] { back(); }))` in enter(), for
//     the screen's life with `own(...)` (the slots it answers while loaded, requests, timers).
//     Moves: `slide_ = moveTo(frame(), obj, {.x = ...})` (app_transition.h), over
//     `globalTransitionTime` unless the move names its time.
//  4. One line in the one list, src/app/screens.cpp: `registerScreen<LoginScene>(frame);`
//     (unit tests call the same registerScreen<S> for the screen under test).
//  5. Opening: `sceneOpen(frame(), kLaunchScene, LaunchParams{.wasLogin = 1}, {.instant = true})`
//     (navigation.h); `openDirectly(frame(), name, params)` switches without history or slide.
//  6. The service: a DataRequestSender member bound to the screen's listener (envelope.h):
//     `requests_.sendDataRequest({{"subaction", "..."}})`; the listener reads the reply once with
//     `auto reply = ServiceReply::of(response)` (service_reply.h): no reply, `reply->ok()`,
//     `reply->failureReason`, `reply->data()`, `reply->at("key")`.
//  7. Shared state: the records the Frame aggregates (frame().session, .poll, .look, ...), each
//     declared beside the code that owns it; include what the screen uses.
#include <memory>
#include <string>
#include <utility>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "platform/loop/handle.h"
#include "platform/scene/scene.h"

namespace qv::app {

class AppScene : public Scene {
 public:
  explicit AppScene(Frame& frame) : frame_(frame) {}

  Frame& frame() const { return frame_; }
  // Keeps `h` until this visit ends (the screen's exit).
  void visit(Handle h) { visit_.add(std::move(h)); }
  HandleBag& visitHandles() { return visit_; }

  // Whether a removal asked for by removeAfterLeaving() is still waiting.
  bool removalPending() const { return removalPending_; }

 protected:
  // A screen that goes when it is left: removes it one transition time (the slide that left it)
  // from now. Entered again before then, the screen calls cancelRemoval() and stays.
  void removeAfterLeaving() {
    removalPending_ = true;
    removal_ = frame_.platform.loop.after(globalTransitionTime, [this] {
      removalPending_ = false;
      scenes().removeScene(sceneName());
    });
  }
  void cancelRemoval() {
    removal_.cancel();
    removalPending_ = false;
  }

  // A screen that keeps its view across visits marks where it builds it (create, a rebuild);
  // willEnter then asks builtForThisEntry() to show that build rather than make it again. The mark
  // lasts until the visit it was made for ends.
  void markBuilt() { builtForEntry_ = true; }
  bool builtForThisEntry() const { return builtForEntry_; }
  // Entered by a move back from `screen`, the one the last visit left for (a kept screen shows
  // as it was left on the way back from its viewer).
  bool backFrom(const std::string& screen) const { return enteredByBack() && leftFor_ == screen; }

  void endVisit() final {
    visit_.cancelAll();
    builtForEntry_ = false;
    // exit() has just run: the screen it left for is the current one.
    leftFor_ = scenes().currentSceneName();
  }

 private:
  Frame& frame_;
  HandleBag visit_;
  Handle removal_;
  bool removalPending_ = false;
  bool builtForEntry_ = false;
  std::string leftFor_;
};

// Registers screen `S` (an AppScene with `kName` and a constructor taking the Frame) with the
// scene manager.
template <class S>
void registerScreen(Frame& frame) {
  frame.platform.scenes.registerScene(S::kName, [&frame] { return std::make_unique<S>(frame); });
}

}  // namespace qv::app
