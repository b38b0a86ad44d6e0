/*
 * Opens screens by name and checks what a move leaves behind: the history entries, the side the
 * incoming view starts from, and the parameters the screen receives. A slide lasts 200 on the test
 * clock, so the start side is read right after the open and the current screen after advancing.
 * Forward opens add a history entry, and going back drops the top entry and reopens the one below,
 * or the main screen when none is left.
 */
#include "app/frame/navigation.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;
using test::AppHarness;

struct NavigationTest : ::testing::Test {
  AppHarness h;
  NavigationTest() {
    // A screen has to be added here before a test can move to it; a name outside this list stands
    // for an unknown screen.
    for (const char* name : {"mainScene", "settings", "A", "B", "C"}) h.addScreen(name);
  }
  Frame& f() { return h.frame(); }
  // Oldest entry first, so the last name belongs to the latest recorded open.
  std::vector<std::string> historyNames() {
    std::vector<std::string> out;
    for (auto& e : f().navigation.sceneHistory) out.push_back(e.sceneName);
    return out;
  }
  // Where the screen's view starts its slide: +width from the right, -width from the left.
  float startX(const std::string& name) { return h.scenes().find(name)->view().x(); }
};

TEST_F(NavigationTest, BackWithOneEntryGoesToTheMainScreen) {
  sceneOpen(f(), "mainScene");
  h.advance(200);
  sceneOpen(f(), "settings");
  h.advance(200);
  EXPECT_EQ(historyNames(), std::vector<std::string>{"settings"});
  sceneBack(f());
  EXPECT_LT(startX("mainScene"), 0) << "a backward move comes in from the left";
  EXPECT_TRUE(h.scenes().find("mainScene")->enteredByBack());
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "mainScene");
  EXPECT_EQ(h.screen("mainScene").enterParams, (json{{"wasLogin", 0}, {"skipSync", 1}}));
  EXPECT_TRUE(f().navigation.sceneHistory.empty());
}

TEST_F(NavigationTest, BackReturnsToTheEntryBelowWithItsParameters) {
  sceneOpen(f(), "A", {{"n", 1}});
  sceneOpen(f(), "B", {{"n", 2}});
  sceneOpen(f(), "C");
  h.advance(200);
  // B is still loaded; opening it again hands it the parameters of its entry.
  h.screen("B") = {};
  // Back drops C's entry and keeps B's as the new top, which is why the history then reads A, B
  // and not just A.
  sceneBack(f());
  h.advance(199);
  EXPECT_EQ(h.screen("B").enters, 0) << "the slide takes globalTransitionTime";
  h.advance(1);
  EXPECT_EQ(h.currentScreen(), "B");
  EXPECT_EQ(h.screen("B").enterParams, (json{{"n", 2}}));
  EXPECT_EQ(historyNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(f().navigation.sceneHistory[0].parameters, (json{{"n", 1}}));
}

// Only a move that happens is recorded: after a double tap one Back leaves the screen, and a
// screen nobody registered leaves no entry behind.
TEST_F(NavigationTest, AnOpenThatMovesNowhereRecordsNothing) {
  sceneOpen(f(), "A");
  sceneOpen(f(), "B");
  sceneOpen(f(), "B");  // the second tap, while B slides in
  h.advance(200);
  sceneOpen(f(), "B");  // and once it shows
  sceneOpen(f(), "notRegistered");
  h.advance(200);
  EXPECT_EQ(historyNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(h.currentScreen(), "B");
  // Had the repeated taps stored a second B, this step would land on B again instead of A.
  sceneBack(f());
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "A");
}

TEST_F(NavigationTest, ForwardBackwardAndInstantMoves) {
  sceneOpen(f(), "A");
  EXPECT_GT(startX("A"), 0) << "forward comes in from the right";
  h.advance(200);

  sceneOpen(f(), "B", nullptr, {.backward = true});
  EXPECT_LT(startX("B"), 0);
  EXPECT_FALSE(h.scenes().find("A")->enteredByBack());
  EXPECT_TRUE(h.scenes().find("B")->enteredByBack()) << "the screen is told it came by a back move";
  EXPECT_EQ(historyNames(), std::vector<std::string>{"A"}) << "a backward open records nothing";
  h.advance(200);

  sceneOpen(f(), "C", nullptr, {.noHistory = true});
  EXPECT_GT(startX("C"), 0);
  EXPECT_EQ(historyNames(), std::vector<std::string>{"A"}) << "noHistory records nothing";
  h.advance(200);

  sceneOpen(f(), "A", nullptr, {.instant = true});
  EXPECT_EQ(h.currentScreen(), "A");
  EXPECT_EQ(h.screen("A").enters, 2) << "an instant move ends at once";
  EXPECT_FALSE(h.scenes().find("A")->enteredByBack());
  // The top entry is already A, yet a second one is added: the showing screen was C, so this open
  // really moved.
  EXPECT_EQ(historyNames(), (std::vector<std::string>{"A", "A"}));
}

TEST_F(NavigationTest, OpeningTheMainScreenEmptiesTheHistoryWhateverTheFlags) {
  for (auto [noHistory, backward] : {std::pair{false, false}, {true, false}, {false, true}}) {
    sceneOpen(f(), "A");
    sceneOpen(f(), "B");
    h.advance(200);
    sceneOpen(f(), "mainScene", {{"newChatroom", "Lobby"}}, {.noHistory = noHistory, .backward = backward});
    // The main screen comes from the left even in the round where both flags are false.
    EXPECT_LT(startX("mainScene"), 0) << noHistory << backward;
    h.advance(200);
    EXPECT_TRUE(f().navigation.sceneHistory.empty()) << noHistory << backward;
    EXPECT_EQ(h.screen("mainScene").enterParams, (json{{"newChatroom", "Lobby"}}));
  }
}

TEST_F(NavigationTest, SilentEntriesAreWalkedBackThrough) {
  sceneOpenSilent(f(), "A");
  // The instant open puts B on top of the silent A at once, so the first Back finds A below it and
  // the second finds nothing.
  sceneOpen(f(), "B", {{"launchScene", 1}}, {.instant = true});
  EXPECT_EQ(h.screen("A").creates, 0) << "a silent entry opens nothing";
  sceneBack(f());
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "A");
  EXPECT_TRUE(h.screen("A").enterParams.is_null());
  sceneBack(f());
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "mainScene");
  EXPECT_TRUE(f().navigation.sceneHistory.empty());
}

}  // namespace
}  // namespace qv::app
