#include <gtest/gtest.h>

#include "app/people/user_filter_controls.h"
#include "app/frame/screens/user_search_params.h"
#include "app/people/user_search_request.h"
#include "app/people/user_search_scene.h"
#include "platform/native/alert.h"
#include "platform/native/text_field.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/switch.h"
#include "support/query_rows.h"
#include "user_grid_fixture.h"

namespace qv::app::testing {
namespace {

using Ids = std::vector<int64_t>;

class UserSearchTest : public ::testing::Test, public UserGridFixture {
 protected:
  UserSearchTest() {
    registerScreen<UserSearchScene>(frame);
    frame.session.launchRequestCompleted = 1;
  }

  // Dereferences the lookup unchecked, so the scene must be loaded; tests that cannot be sure ask
  // searchLoaded() first.
  UserSearchScene& search() { return *dynamic_cast<UserSearchScene*>(h.scenes().find(kUserSearchScene)); }
  bool searchLoaded() { return h.scenes().find(kUserSearchScene) != nullptr; }
  // The 300 ms let the scene change finish before the caller touches anything. As in the app's own
  // use here, only the active users search is opened without a history entry, which is why back
  // from its results goes to the main scene.
  UserSearchScene& openSearch(int activeUsers = 0) {
    sceneOpen(frame, kUserSearchScene, UserSearchParams{activeUsers}, {.noHistory = activeUsers == 1});
    h.advance(300);
    return search();
  }
  // Taps the centre of the named object's bounds. False means the name was not found; true says
  // only that the tap was sent, not that anything reacted.
  bool tapIn(const DisplayObject& root, const std::string& name) {
    DisplayObject* o = findByName(root, name);
    if (!o) return false;
    Bounds b = o->contentBounds();
    tap({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
    return true;
  }
  // The newest request of `subaction` as sent.
  json sent(const std::string& subaction) {
    // A negative index means no such request, and the null JSON returned then makes the field
    // comparisons of the caller fail.
    int i = h.findRequest(subaction);
    return i < 0 ? json() : h.requestJson(i);
  }
  // The ASSERTs leave only this helper, not the calling test, so a missing request is reported
  // here and the test runs on. The closing 300 ms give the grid time to open.
  void answer(const std::string& subaction, const json& body) {
    int i = h.findRequest(subaction);
    ASSERT_GE(i, 0);
    ASSERT_TRUE(h.reply(i, body));
    h.advance(300);
  }
  // The ids and the user records are separate parts of an answer, so a test can list an id without
  // its user or the other way round.
  static json found(const Ids& ids, const json& users) {
    json results = json::array();
    for (int64_t id : ids) results.push_back({{"userid", id}});
    return {{"status", 1}, {"data", {{"searchResults", results}, {"userData", users}}}};
  }
  json results() {
    return test::queryRows(*frame.store.globalDB, "SELECT userid FROM searchResults ORDER BY id");
  }
  bool indicatorOn() { return h.platform().native.isActivityIndicatorOn(); }
  // A touch on segment `index` of the search's pane segments.
  void pressSegment(int index) {
    // Aims at the middle of one of two equal halves: with bounds from 0 to 200, index 1 gives 0 +
    // 100 * 1.5 = 150.
    Bounds b = search().searchBySegments()->contentBounds();
    float w = b.width() / 2;
    tap({b.xMin + w * (static_cast<float>(index) + 0.5f), (b.yMin + b.yMax) / 2});
  }
  // Slides to the username pane and waits for its field.
  void toUsername() {
    // The field is missing 150 ms into the slide and present at 250 ms, so 300 ms is enough.
    pressSegment(1);
    h.advance(300);
    ASSERT_NE(search().usernameField(), nullptr);
  }
};

TEST_F(UserSearchTest, ActiveUsersAskAtOnceAndBackFromTheResultsSkipsTheSearch) {
  UserSearchScene& s = openSearch(1);
  EXPECT_EQ(s.title(), "Searching...");
  EXPECT_EQ(s.filterControls(), nullptr) << "no form";
  EXPECT_EQ(sent("activeUsers")["subaction"], "activeUsers");
  EXPECT_TRUE(indicatorOn());
  answer("activeUsers", found({41, 42}, json{user(41, "al"), user(42, "bo", 30, 1, 1, 0, 900)}));
  EXPECT_FALSE(indicatorOn());
  ASSERT_EQ(h.currentScreen(), kUserListScene);
  EXPECT_EQ(grid().mode(), UserListMode::SearchResultsActiveUsers);
  // The answer listed 41 first, yet 42 leads: the grid sorts by its own rule and does not keep the
  // order of the answer.
  EXPECT_EQ(shownIds(), (Ids{42, 41}));
  grid().userListBackAction();
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kMainScene);
  h.advance(300);
  EXPECT_FALSE(searchLoaded()) << "removed 200 ms after it was left";
}

TEST_F(UserSearchTest, AFilterSearchSavesTheFormSendsTheServiceOrderAndBackShowsItSaved) {
  FilterParameters saved = defaultFilterParameters();
  // This direction must not survive the search: both the request and the rewritten file are
  // checked for DESC below.
  saved.orderDirection = FilterDirection::Asc;  // last activity, oldest first
  h.writeDocument(kUserListFiltersFile, saved.toJson().dump());
  UserSearchScene& s = openSearch();
  FilterControls& c = *s.filterControls();
  EXPECT_EQ(c.sortSegments().selectedLabel(), "Last Active");
  EXPECT_EQ(c.minAgeSlider().value(), 0);
  EXPECT_EQ(c.maxAgeSlider().value(), 100);
  c.sexSegments().setActiveSegment(1);
  c.activeSwitch().setState(true);
  // The settings are read after the segment and the switch were changed, so writing them back
  // keeps both and alters just the ages. The range is crossed on purpose, 60 to 30, to show that
  // it is sent and saved as it stands.
  c.set([&] {
    FilterControlSettings v = c.settings();
    v.minAge = 60;
    v.maxAge = 30;
    return v;
  }());
  ASSERT_TRUE(tapIn(s.view(), kFilterParametersApplyButton));
  EXPECT_EQ(s.title(), "Searching...");
  json request = sent("userSearch2");
  // JSON values compare by type as well, so "2" must arrive as a string and 60 as a number.
  const std::pair<const char*, json> fields[] = {
      {"onlineStatus", -1},    {"profileImage", "-1"},    {"sex", "2"}, {"minAge", 60}, {"maxAge", 30},
      {"orderBy", "lastping"}, {"orderDirection", "DESC"}};
  for (const auto& [key, value] : fields) EXPECT_EQ(request[key], value) << key;
  EXPECT_FALSE(request.contains("isIdle"));
  json file = *h.readDocumentJson(kUserListFiltersFile);
  EXPECT_EQ(file["orderDirection"], "DESC");
  EXPECT_EQ(file["isIdle"], 1) << "the active switch reaches only the file";
  EXPECT_EQ(file["minAge"], 60);

  // Both users arrive and count towards the total, but no age is at least 60 and at most 30, hence
  // "0 of 2".
  answer("userSearch2", found({44, 41}, json{user(41, "al", 20, 2), user(44, "di", 25, 2)}));
  ASSERT_EQ(h.currentScreen(), kUserListScene);
  EXPECT_EQ(grid().mode(), UserListMode::SearchResultsFilters);
  EXPECT_EQ(grid().title(), "Results 0 of 2") << "the saved filter applies: 60 to 30 leaves nobody";

  sceneBack(frame);
  h.advance(300);
  ASSERT_EQ(h.currentScreen(), kUserSearchScene);
  // Looked up again instead of using the first reference, since the scene may have been rebuilt
  // after it was left. The values checked here must then come from the saved file.
  FilterControls& back = *search().filterControls();
  EXPECT_EQ(back.sexSegments().selectedLabel(), "Women");
  EXPECT_EQ(back.minAgeText().text(), "60");
  EXPECT_TRUE(back.activeSwitch().isOn());
  EXPECT_EQ(search().title(), "User Search");
}

TEST_F(UserSearchTest, TheUsernameFieldComesWithTheSlideAndEmptyOrBlankTexts) {
  UserSearchScene& s = openSearch();
  pressSegment(1);
  h.advance(150);
  EXPECT_EQ(s.usernameField(), nullptr) << "not before the slide ends";
  s.searchByUsername();  // during the slide: nothing
  EXPECT_EQ(h.platform().native.alertCount(), 0u);
  // 150 + 100 = 250 ms after the press the slide is over, and the new field takes the keyboard
  // focus without a tap.
  h.advance(100);
  ASSERT_NE(s.usernameField(), nullptr);
  EXPECT_EQ(frame.keyboard.keyboardFocusedObject, s.usernameField());

  s.searchByUsername();
  ASSERT_EQ(h.platform().native.alertCount(), 1u);
  EXPECT_EQ(h.platform().native.topAlert()->message(), "You must enter a username.");
  EXPECT_EQ(h.findRequest("usernameSearch2"), -1);
  h.app().pressKey("back");

  // Only a text of length zero raises the alert; blanks are neither trimmed nor refused.
  s.usernameField()->setText("   ");
  ASSERT_TRUE(tapIn(s.view(), kSearchByUsernameSearchButton));
  EXPECT_EQ(sent("usernameSearch2")["searchedUsername"], "   ") << "sent as typed";
  EXPECT_EQ(s.searchResultMode(), UserListMode::SearchResultsUsername);
  EXPECT_EQ(frame.keyboard.keyboardFocusedObject, nullptr) << "the keyboard went down";
  // The first request is still unanswered, so this call must add none and the count stays at 1.
  s.searchByUsername();
  EXPECT_EQ(h.countRequests("usernameSearch2"), 1) << "one search at a time";
  answer("usernameSearch2", found({42}, json{user(42, "bo")}));
  EXPECT_EQ(grid().mode(), UserListMode::SearchResultsUsername);
  EXPECT_EQ(shownIds(), (Ids{42}));
  // The order of the operands matters: search() may be called only while the scene is loaded.
  EXPECT_FALSE(searchLoaded() && search().usernameField()) << "the field went at once";
}

TEST_F(UserSearchTest, BackDuringTheSlideOrFromTheUsernamePaneLeavesNoField) {
  UserSearchScene& s = openSearch();
  pressSegment(1);
  h.advance(100);
  // Back in mid-slide returns to the filters and stays on this screen. The 300 ms after it would
  // reveal a field created late by the abandoned slide.
  s.backAction();
  h.advance(300);
  EXPECT_EQ(s.pane(), UserSearchScene::Pane::Filters);
  EXPECT_EQ(s.usernameField(), nullptr);
  EXPECT_EQ(h.currentScreen(), kUserSearchScene);

  toUsername();
  // From the username pane the first back only returns to the filters; the second, below, leaves
  // the screen. The field, the focus and the segment label change at once, while the pane is
  // checked after the slide.
  s.backAction();
  EXPECT_EQ(s.usernameField(), nullptr);
  EXPECT_EQ(frame.keyboard.keyboardFocusedObject, nullptr);
  EXPECT_EQ(s.searchBySegments()->selectedLabel(), "Search By Filters");
  h.advance(300);
  EXPECT_EQ(s.pane(), UserSearchScene::Pane::Filters);
  s.backAction();
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kMainScene);
}

TEST_F(UserSearchTest, AnswersThatFailOrCarryNoResults) {
  seed(json{user(41, "al")}, {41});
  searchResults({41});
  struct Case {
    const char* what;
    std::function<void(int)> answer;
    // Whether the grid opens. A JSON answer opens it even with status 0, showing no results; a
    // network failure or an unreadable body stays on the search screen with its "Searching..."
    // title.
    bool opens;
  };
  const Case cases[] = {
      {"a network failure", [&](int i) { h.http().fail(i); }, false},
      {"a body that is not JSON", [&](int i) { h.http().respond(i, 200, "<html>"); }, false},
      {"status 0",
       [&](int i) {
         h.reply(i, {{"status", 0}});
       },
       true},
      {"status 1 without results",
       [&](int i) {
         h.reply(i, {{"status", 1}, {"data", {{"userData", {user(50, "new")}}}}});
       },
       true},
  };
  for (const Case& c : cases) {
    UserSearchScene& s = openSearch();
    ASSERT_TRUE(tapIn(s.view(), kFilterParametersApplyButton)) << c.what;
    // Requests of earlier cases remain recorded, so this relies on findRequest giving the newest
    // one.
    c.answer(h.findRequest("userSearch2"));
    h.advance(300);
    EXPECT_EQ(results().size(), 0u) << c.what << ": the table emptied";
    EXPECT_FALSE(indicatorOn()) << c.what;
    EXPECT_EQ(h.platform().native.alertCount(), 0u) << c.what;
    if (c.opens) {
      EXPECT_EQ(h.currentScreen(), kUserListScene) << c.what;
      EXPECT_EQ(grid().title(), "Results 0 of 0") << c.what;
    } else {
      EXPECT_EQ(h.currentScreen(), kUserSearchScene) << c.what;
      EXPECT_EQ(search().title(), "Searching...") << c.what;
    }
    // Leaves whichever screen the case ended on and waits past the 200 ms removal delay, so the
    // next case starts with a fresh search scene.
    sceneOpen(frame, kMainScene);
    h.advance(600);
  }
  EXPECT_EQ(test::queryRows(*frame.store.globalDB, "SELECT username FROM userData WHERE userid = 50").size(),
            1u)
      << "the users are written without results";
}

TEST_F(UserSearchTest, ResultIdsThatAreNotWholeNumbersAreSkipped) {
  UserSearchScene& s = openSearch(1);
  (void)s;
  json body = found({41}, json{user(41, "al")});
  // Of the five entries, the number 41 and the string "43" are kept, the latter stored as a
  // number. Text that is not wholly digits, a fraction and an entry without a userid are dropped
  // one by one without losing the rest.
  body["data"]["searchResults"] =
      json{{{"userid", 41}}, {{"userid", "1 OR 1=1"}}, {{"userid", 4.5}}, {{"x", 1}}, {{"userid", "43"}}};
  answer("activeUsers", body);
  EXPECT_EQ(results(), (json{{{"userid", 41}}, {{"userid", 43}}}));
}

TEST_F(UserSearchTest, AnAnswerAfterBackStillOpensTheGridButNotAfterASignOut) {
  UserSearchScene& s = openSearch();
  ASSERT_TRUE(tapIn(s.view(), kFilterParametersApplyButton));
  // Back comes while the request is open. The main scene is current at 200 ms, the search is still
  // loaded at 350 ms and gone by 410 ms, so the answer given later must work without its scene.
  s.backAction();
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kMainScene);
  h.advance(150);
  EXPECT_TRUE(searchLoaded());
  h.advance(60);
  EXPECT_FALSE(searchLoaded()) << "gone 200 ms after it was left";
  h.advance(5000);
  answer("userSearch2", found({41}, json{user(41, "al")}));
  EXPECT_EQ(h.currentScreen(), kUserListScene);
  EXPECT_EQ(shownIds(), (Ids{41}));

  sceneOpen(frame, kMainScene);
  h.advance(300);
  openSearch(1);
  // Only the user id is cleared, with the request still open. Row 41 of the search before survives
  // below, which shows that the table is emptied when an outcome is handled and not when a search
  // is sent.
  frame.session.globalUser.userid = nullptr;  // signed out meanwhile
  answer("activeUsers", found({42}, json{user(42, "bo")}));
  EXPECT_EQ(h.currentScreen(), kUserSearchScene);
  EXPECT_EQ(results(), (json{{{"userid", 41}}})) << "nothing written";
  EXPECT_FALSE(indicatorOn());
}

}  // namespace
}  // namespace qv::app::testing
