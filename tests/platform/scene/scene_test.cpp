/*
 * Opens, preloads and removes screens through a SceneManager and checks the order of their
 * lifecycle calls, the state of their views and when their objects die. The manager builds screens
 * from factories the fixture registers under the names A, B and C, and each screen writes its
 * calls into a shared log. Time stands still until a test advances the loop, so a slide or fade
 * can be looked at halfway. Views are checked through the stage's scenes layer, which the manager
 * fills.
 */
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace qv {
namespace {

using Log = std::vector<std::string>;

// A screen that writes each lifecycle event into the test's log, as "name.event(argument)".
class LoggingScene : public Scene {
 public:
  // The counter follows the object itself, so a test can tell a screen that is merely unloaded
  // from one that has been freed.
  LoggingScene(Log& log, int& alive) : log_(log), alive_(alive) { ++alive_; }
  ~LoggingScene() override { --alive_; }

  void create(const nlohmann::json& p) override { note("create", p); }
  void willEnter(const nlohmann::json& p) override {
    note("willEnter", p);
    // The hook runs after the log line is written, so anything it sets off is logged behind the
    // event that caused it.
    if (onWillEnter) onWillEnter(*this);
  }
  void enter(const nlohmann::json& p) override { note("enter", p); }
  void exit(const std::string& next) override {
    log_.push_back(sceneName() + ".exit(" + next + ")");
    if (onExit) onExit(*this);
  }
  void didExit(const std::string& next) override {
    log_.push_back(sceneName() + ".didExit(" + next + ")");
    if (onDidExit) onDidExit(*this);
  }
  void destroy() override { log_.push_back(sceneName() + ".destroy"); }

  std::function<void(Scene&)> onWillEnter, onExit, onDidExit;

 private:
  void note(const std::string& what, const nlohmann::json& p) {
    // Null parameters leave a bare "A.create"; an object is appended as compact JSON, giving
    // A.create{"k":1}.
    log_.push_back(sceneName() + "." + what + (p.is_null() ? "" : p.dump()));
  }
  Log& log_;
  int& alive_;
};

struct SceneTest : ::testing::Test {
  ManualClock clock;
  EventLoop loop{clock};
  Stage stage{320, 480};
  Transitions transitions{loop};
  std::vector<std::string> console;
  SceneManager scenes{stage, loop, transitions, [this](const std::string& l) { console.push_back(l); }};
  Log log;
  int alive = 0;
  // Read by the factory when a screen is built, so it must be set before the first open or load;
  // screens that already exist don't pick it up.
  std::function<void(LoggingScene&)> configure;

  SceneTest() {
    for (const char* n : {"A", "B", "C"})
      scenes.registerScene(n, [this] {
        auto s = std::make_unique<LoggingScene>(log, alive);
        if (configure) configure(*s);
        return s;
      });
  }

  void open(const std::string& name, SceneEffect e = SceneEffect::None, int64_t time = 0,
            nlohmann::json params = nullptr) {
    ASSERT_TRUE(scenes.gotoScene(name, {e, time, std::move(params)}));
  }
  // Valid only for a loaded screen made by the fixture's own factory: find must return an object,
  // and the cast is unchecked.
  LoggingScene& scene(const std::string& name) { return static_cast<LoggingScene&>(*scenes.find(name)); }
  Group& view(const std::string& name) { return scenes.find(name)->view(); }
};

TEST_F(SceneTest, LifecycleRunsInOrderAndTellsWhichScreenComesNext) {
  open("A", SceneEffect::None, 0, {{"k", 1}});
  EXPECT_EQ(log, (Log{"A.create{\"k\":1}", "A.willEnter{\"k\":1}", "A.enter{\"k\":1}"}));
  log.clear();

  open("B", SceneEffect::SlideLeft, 200);
  // With an effect the change comes in two parts. The old screen hears exit when the slide starts;
  // its didExit and the new screen's enter wait for the end. The current name changes at the start
  // already.
  EXPECT_EQ(log, (Log{"B.create", "B.willEnter", "A.exit(B)"}));
  EXPECT_TRUE(scenes.isTransitioning());
  EXPECT_EQ(scenes.currentSceneName(), "B");
  loop.advance(200);
  EXPECT_EQ(log, (Log{"B.create", "B.willEnter", "A.exit(B)", "A.didExit(B)", "B.enter"}));
  EXPECT_FALSE(scenes.isTransitioning());

  // Back to a loaded screen: no second create; opening the showing screen does nothing.
  log.clear();
  open("A");
  open("A");
  EXPECT_EQ(log, (Log{"A.willEnter", "B.exit(A)", "B.didExit(A)", "A.enter"}));
}

TEST_F(SceneTest, ScreenKnowsWhetherABackMoveOrANewOpeningEnteredIt) {
  std::vector<SceneEntry> seen;
  // The entry is read inside willEnter, so it has to be set before that call.
  configure = [&](LoggingScene& s) { s.onWillEnter = [&](Scene& me) { seen.push_back(me.entry()); }; };
  open("A");
  SceneOptions forward{SceneEffect::SlideLeft, 200, nullptr, SceneEntry::Open};
  ASSERT_TRUE(scenes.gotoScene("B", forward));
  SceneOptions back{SceneEffect::SlideRight, 200, nullptr, SceneEntry::Back};
  ASSERT_TRUE(scenes.gotoScene("A", back));  // finishes the forward slide first
  EXPECT_TRUE(scene("A").enteredByBack());
  loop.advance(200);
  ASSERT_TRUE(scenes.gotoScene("B", forward));
  // In order: A opened, B opened, A by the back move, B opened again. The last slide is still
  // running here, yet B already reports a new opening.
  EXPECT_EQ(seen, (std::vector<SceneEntry>{SceneEntry::Open, SceneEntry::Open, SceneEntry::Back,
                                           SceneEntry::Open}));
  EXPECT_FALSE(scene("B").enteredByBack());
  EXPECT_TRUE(scene("A").enteredByBack());  // kept until A is entered again
}

TEST_F(SceneTest, SlidesMoveBothViewsByTheContentWidth) {
  struct Case {
    SceneEffect effect;
    float newAtHalf, oldAtHalf;
  } cases[] = {{SceneEffect::SlideLeft, 160, -160}, {SceneEffect::SlideRight, -160, 160}};
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    open("A");
    open("B", c.effect, 200);
    const auto& layer = *stage.scenesLayer();
    // On the second round both views are in the layer already, so the order must hold for a
    // reopened screen too, not just for a newly added one.
    EXPECT_GT(layer.indexOf(&view("B")), layer.indexOf(&view("A")));  // the new one on top
    EXPECT_TRUE(view("A").isVisible());
    EXPECT_TRUE(view("B").isVisible());
    loop.advance(100);
    EXPECT_FLOAT_EQ(view("B").x(), c.newAtHalf);
    EXPECT_FLOAT_EQ(view("A").x(), c.oldAtHalf);
    loop.advance(100);
    EXPECT_EQ(view("B").x(), 0);
    // The old view goes back to 0 once hidden; otherwise it would still be off to the side when
    // opened later without an effect.
    EXPECT_EQ(view("A").x(), 0);
    EXPECT_FALSE(view("A").isVisible());
    EXPECT_TRUE(view("B").isVisible());
    EXPECT_EQ(view("B").parent(), stage.scenesLayer().get());
  }
}

TEST_F(SceneTest, OpeningDuringASlideFinishesTheRunningOneFirst) {
  open("A");
  open("B", SceneEffect::SlideLeft, 200);
  loop.advance(50);
  log.clear();
  open("C", SceneEffect::SlideLeft, 200);
  // At 50 of 200 ms the first slide is cut short: A and B get their outstanding calls before C is
  // even created, so no screen sees exit before its own enter.
  EXPECT_EQ(log, (Log{"A.didExit(B)", "B.enter", "C.create", "C.willEnter", "B.exit(C)"}));
  EXPECT_FALSE(view("A").isVisible());
  EXPECT_EQ(view("A").x(), 0);
  loop.advance(200);
  EXPECT_EQ(log.back(), "C.enter");
  EXPECT_EQ(scenes.currentSceneName(), "C");
}

TEST_F(SceneTest, UnknownNameWritesOneConsoleLineAndChangesNothing) {
  open("A");
  log.clear();
  size_t views = stage.scenesLayer()->numChildren();
  EXPECT_FALSE(scenes.gotoScene("nowhere", {SceneEffect::SlideLeft, 200, nullptr}));
  EXPECT_FALSE(scenes.loadScene("nowhere"));
  // One line from gotoScene and one from loadScene.
  ASSERT_EQ(console.size(), 2u);
  EXPECT_NE(console[0].find("\"nowhere\""), std::string::npos);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scenes.currentSceneName(), "A");
  EXPECT_FALSE(scenes.isTransitioning());
  EXPECT_EQ(stage.scenesLayer()->numChildren(), views);
}

TEST_F(SceneTest, LoadedScreenIsHiddenUntilOpenedAndNotCreatedTwice) {
  open("A");
  log.clear();
  ASSERT_TRUE(scenes.loadScene("B", {{"pre", true}}));
  EXPECT_EQ(log, (Log{"B.create{\"pre\":true}"}));
  EXPECT_FALSE(view("B").isVisible());
  EXPECT_EQ(scenes.currentSceneName(), "A");
  open("B");
  // The loading parameters went to create only; willEnter gets those of the opening, here null.
  EXPECT_EQ(log, (Log{"B.create{\"pre\":true}", "B.willEnter", "A.exit(B)", "A.didExit(B)", "B.enter"}));
}

TEST_F(SceneTest, RemovedScreenGetsNoLateCallback) {
  int timerCalls = 0, transitionDone = 0;
  configure = [&](LoggingScene& s) {
    s.onExit = [&](Scene& self) {
      // own ties the timer and the fade to the screen, and that is what lets its removal cancel
      // both. Each would end after 300 ms, well within the 1000 ms advanced below.
      self.own(loop.after(300, [&] { ++timerCalls; }));
      TransitionSpec t;
      t.time = 300;
      t.alpha = 0;
      t.onComplete = [&] { ++transitionDone; };
      self.own(transitions.to(self.viewPtr(), std::move(t)));
    };
  };
  open("A");
  open("B");  // A starts its timer and its fade while it leaves
  log.clear();
  // Refused without a lifecycle call, as the log below holds A.destroy alone.
  scenes.removeScene("B");  // the showing screen stays
  scenes.removeScene("A");
  EXPECT_EQ(log, (Log{"A.destroy"}));
  EXPECT_FALSE(scenes.isLoaded("A"));
  // Checked before the loop runs again: the fade must end with the removal itself, not at the next
  // step.
  EXPECT_EQ(transitions.active(), 0u);
  loop.advance(1000);
  EXPECT_EQ(timerCalls, 0);
  EXPECT_EQ(transitionDone, 0);
  EXPECT_EQ(alive, 1);  // A's object is gone by now
  EXPECT_EQ(stage.scenesLayer()->numChildren(), 1u);

  open("A");  // built anew
  // Entry 0 is still A.destroy from the removal.
  EXPECT_EQ(log[1], "A.create");
}

TEST_F(SceneTest, ScreenMayRemoveItselfFromItsOwnHandler) {
  configure = [&](LoggingScene& s) {
    // Removal from inside didExit happens while the manager is still finishing the slide, which
    // must nevertheless go on to B.enter.
    s.onDidExit = [](Scene& self) { self.scenes().removeScene(self.sceneName()); };
  };
  open("A");
  open("B", SceneEffect::SlideLeft, 200);
  loop.advance(200);
  EXPECT_EQ(log.back(), "B.enter");
  EXPECT_NE(std::find(log.begin(), log.end(), "A.destroy"), log.end());
  EXPECT_FALSE(scenes.isLoaded("A"));
  EXPECT_EQ(scenes.currentSceneName(), "B");
  // The object may outlive its removal until the loop has settled, so the count is taken only
  // afterwards.
  loop.settle();
  EXPECT_EQ(alive, 1);
}

TEST_F(SceneTest, HiddenScreenMayRemoveItselfFromItsOwnTimer) {
  // The callback runs on after the removal; the screen object must still be there.
  struct SelfRemoving : Scene {
    int ticks = 0;
    void start(EventLoop& loop) {
      own(loop.every(100, [this](int) {
        scenes().removeScene(sceneName());
        // Touches a member after the removal on purpose: if the object were freed at once, this
        // would write to dead memory.
        ++ticks;
      }));
    }
  };
  scenes.registerScene("self", [] { return std::make_unique<SelfRemoving>(); });
  // Loaded but not opened, since the showing screen can't be removed.
  ASSERT_TRUE(scenes.loadScene("self"));
  static_cast<SelfRemoving*>(scenes.find("self"))->start(loop);
  open("A");
  loop.advance(1000);  // one tick only: the removal cancelled the timer
  EXPECT_FALSE(scenes.isLoaded("self"));
  EXPECT_EQ(stage.scenesLayer()->numChildren(), 1u);
}

TEST_F(SceneTest, FadeCrossesOverAndLeavesBothViewsOpaque) {
  open("A");
  open("B", SceneEffect::Fade, 200);
  loop.advance(50);
  // The fade runs in two halves of 100 ms: first the old view goes out, then the new one comes in.
  // At 50 ms A is at 0.5 and B still at 0; at 150 ms A is at 0 and B at 0.5.
  EXPECT_FLOAT_EQ(view("A").alpha(), 0.5f);
  EXPECT_EQ(view("B").alpha(), 0);
  loop.advance(100);
  EXPECT_EQ(view("A").alpha(), 0);
  EXPECT_FLOAT_EQ(view("B").alpha(), 0.5f);
  loop.advance(50);
  // A gets its full alpha back while hidden, or it would be invisible when next opened without a
  // fade.
  EXPECT_EQ(view("A").alpha(), 1);
  EXPECT_FALSE(view("A").isVisible());
  EXPECT_EQ(view("B").alpha(), 1);
  EXPECT_EQ(log.back(), "B.enter");
}

TEST_F(SceneTest, RemoveAllKeepsTheShowingScreen) {
  open("A");
  ASSERT_TRUE(scenes.loadScene("C"));
  open("B");
  // Takes both kinds of hidden screen: A, which was shown before, and C, which was only loaded.
  scenes.removeAll();
  EXPECT_FALSE(scenes.isLoaded("A"));
  EXPECT_FALSE(scenes.isLoaded("C"));
  ASSERT_TRUE(scenes.isLoaded("B"));
  EXPECT_TRUE(view("B").isVisible());
  loop.settle();
  EXPECT_EQ(alive, 1);
}

}  // namespace
}  // namespace qv
