/*
 * Drives the user grid over an in-memory store and a simulated clock, and checks which tiles it
 * shows, in what order and under what title. A test seeds users and lists, saves a filter if it
 * needs one, opens the grid in a mode, then taps, drags or goes back and advances the clock past
 * the fades and slides. The filter in use and the one shown in the panel are separate states that
 * Apply brings together, and much of the checking is about when they differ.
 */
#include <gtest/gtest.h>

#include "app/people/user_filter_controls.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/switch.h"
#include "support/query_rows.h"
#include "user_grid_fixture.h"

namespace qv::app::testing {
namespace {

using Ids = std::vector<int64_t>;

// Gives the tests a shared room whose rows differ in sex, age, state, picture and activity, so
// that a filter or an order gives a recognisable list of ids. Changing one row of seedRoom changes
// the expected ids in many tests.
class UserGridTest : public ::testing::Test, public UserGridFixture {
 protected:
  // Six room users: 41-43 men, 44-46 women; ages, states and activity differ.
  void seedRoom() {
    // Users 42 and 45 keep the default image "0", which means no picture. The friends are listed
    // in an order that is neither by id nor by activity, so an order taken from the list can be
    // told from a sorted one.
    seed(json{user(41, "al", 20, 1, 1, 0, 500, "p41"), user(42, "bo", 40, 1, 1, 1, 300),
              user(43, "cy", 60, 1, 0, 0, 600, "p43"), user(44, "di", 25, 2, 1, 0, 100, "p44"),
              user(45, "ed", 35, 2, 0, 1, 400), user(46, "fa", 18, 2, 1, 1, 200, "p46")},
         {41, 42, 43, 44, 45, 46}, {43, 45, 46, 42});
  }
  void saveFilter(const FilterParameters& f) { h.writeDocument(kUserListFiltersFile, f.toJson().dump()); }
};

TEST_F(UserGridTest, AnEmptyListShowsNoRows) {
  UserListScene& s = open("chatroom");
  EXPECT_EQ(s.title(), "Users 0 of 0");
  auto* title = dynamic_cast<Text*>(findByName(s.view(), "titleText"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Users 0 of 0");
  EXPECT_EQ(s.grid().rowCount(), 0);
}

TEST_F(UserGridTest, TheDefaultFilterLeavesOutAbsentAndOutOfRangeValuesWhichStillCount) {
  seedRoom();
  seed(json{user(47, "young", 12), user(48, "old", 100), user(49, "noage"), user(50, "nosex")},
       {41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51});
  // user() can't leave a value out, so the NULLs are set afterwards. A NULL age fails the range
  // test, and a NULL sex is left out even by the default "%".
  exec("UPDATE userData SET age = NULL WHERE userid = 49; UPDATE userData SET sex = NULL WHERE userid = 50;");
  UserListScene& s = open("chatroom");
  // 51 has no userData row: no tile, but counted.
  EXPECT_EQ(shownIds(), (Ids{43, 41, 45, 42, 46, 44})) << "last activity, newest first";
  EXPECT_EQ(s.title(), "Users 6 of 11");
  EXPECT_EQ(s.grid().rowCount(), 2);
  EXPECT_FLOAT_EQ(s.grid().rowHeight(0), s.geometry().side + 1);
  // Three tiles and two gaps of 1 fill the width: a screen 320 wide would give (320 - 2) / 3 =
  // 106.
  EXPECT_FLOAT_EQ(s.geometry().side, (frame.look.screen.right - frame.look.screen.left - 2) / 3);
}

TEST_F(UserGridTest, EachFilterValueNarrowsAndOrders) {
  seedRoom();
  struct Case {
    const char* what;
    FilterParameters filter;
    Ids ids;
  };
  // The filter's codes are not the record's: onlineStatus 0 keeps users whose onlinestatus is 1,
  // isIdle 1 keeps those whose isIdle is 0, and -1 leaves either open. In the last case, online
  // keeps 41, 42, 44 and 46, active drops 42 and 46, and both that remain have pictures. Age
  // limits are inclusive: 20 to 35 keeps 41, aged 20, and 45, aged 35.
  const Case cases[] = {
      {"women, age ascending",
       {"2", 13, 99, "-1", -1, -1, FilterOrder::Age, FilterDirection::Asc},
       {46, 44, 45}},
      {"men, age descending",
       {"1", 13, 99, "-1", -1, -1, FilterOrder::Age, FilterDirection::Desc},
       {43, 42, 41}},
      {"ages 20 to 35", {"%", 20, 35, "-1", -1, -1, FilterOrder::Age, FilterDirection::Asc}, {41, 44, 45}},
      {"a minimum above the maximum",
       {"%", 50, 30, "-1", -1, -1, FilterOrder::Age, FilterDirection::Asc},
       {}},
      {"with a picture",
       {"%", 13, 99, "0", -1, -1, FilterOrder::LastActivity, FilterDirection::Desc},
       {43, 41, 46, 44}},
      {"online",
       {"%", 13, 99, "-1", 0, -1, FilterOrder::LastActivity, FilterDirection::Asc},
       {44, 46, 42, 41}},
      {"active", {"%", 13, 99, "-1", -1, 1, FilterOrder::LastActivity, FilterDirection::Desc}, {43, 41, 44}},
      {"online, active, with a picture",
       {"%", 13, 99, "0", 0, 1, FilterOrder::Age, FilterDirection::Asc},
       {41, 44}},
  };
  for (const Case& c : cases) {
    UserListResult r = selectUserTiles(frame, UserListMode::Chatroom, c.filter);
    Ids got;
    for (const UserTile& t : r.tiles) got.push_back(t.userid);
    EXPECT_EQ(got, c.ids) << c.what;
    // The total counts the room's list before filtering, so it stays 6 even where no tile is left.
    EXPECT_EQ(r.total, 6) << c.what;
  }
}

TEST_F(UserGridTest, AChatRoomGridUsesTheDefaultWhileThePanelShowsTheSavedFilterUntilApply) {
  seedRoom();
  FilterParameters women{"2", 18, 35, "0", -1, -1, FilterOrder::Age, FilterDirection::Asc};
  saveFilter(women);
  UserListScene& s = open("chatroom");
  EXPECT_EQ(s.filterInUse(), defaultFilterParameters());
  EXPECT_EQ(s.tiles().size(), 6u);
  FilterControls& c = s.filterPanel().controls();
  EXPECT_EQ(c.settings(), controlSettingsFrom(women));
  EXPECT_EQ(c.sexSegments().selectedLabel(), "Women");
  EXPECT_EQ(c.minAgeText().text(), "18");
  EXPECT_TRUE(c.photoSwitch().isOn());
  EXPECT_FALSE(c.onlineSwitch().isOn());

  ASSERT_TRUE(tapOn("titlebarRightButtonBackground"));
  h.advance(300);
  ASSERT_TRUE(s.filterPanel().shown());
  ASSERT_TRUE(tapOn(kFilterParametersApplyButton));
  EXPECT_EQ(s.filtersApplied(), 1);
  EXPECT_EQ(s.filterInUse(), women);
  // User 45 is also a woman within the ages, but has no picture.
  EXPECT_EQ(shownIds(), (Ids{46, 44})) << "women 18-35 with a picture, youngest first";
  EXPECT_EQ(s.title(), "Users 2 of 6");
  EXPECT_EQ(*h.readDocumentJson(kUserListFiltersFile), women.toJson());
}

TEST_F(UserGridTest, TheResultModesOrder) {
  seedRoom();
  // Id 99 has no userData row, so it adds to the total but gets no tile: 3 of 4.
  searchResults({45, 41, 44, 99});
  FilterParameters ageAsc{"%", 13, 99, "-1", -1, -1, FilterOrder::Age, FilterDirection::Asc};
  saveFilter(ageAsc);
  EXPECT_EQ(open("searchResultsFilters").filterInUse(), ageAsc) << "the filter just saved applies at once";
  EXPECT_EQ(shownIds(), (Ids{41, 44, 45}));
  EXPECT_EQ(grid().title(), "Results 3 of 4");
  // These two modes ignore the saved age order. Activity 500, 400 and 100 puts 41, 45 and 44 in an
  // order that differs from both the age order and the table's.
  for (const char* mode : {"searchResultsActiveUsers", "searchResultsUsername"}) {
    open(mode);
    EXPECT_EQ(grid().filterInUse(), defaultFilterParameters()) << mode;
    EXPECT_EQ(shownIds(), (Ids{41, 45, 44})) << mode << ": last activity order";
  }
  // Until the search makes its table there are no results, and no error.
  exec("DROP TABLE searchResults");
  EXPECT_EQ(open("searchResultsUsername").title(), "Results 0 of 0");
}

TEST_F(UserGridTest, FriendsComeOnlineActiveFirstUntilApply) {
  seedRoom();
  saveFilter(defaultFilterParameters());
  // Friends 43 (offline), 45 (offline), 46 (online idle), 42 (online idle), 47 (online active).
  seed(json{user(47, "gi", 30, 1, 1, 0, 50)}, {41}, {47});
  UserListScene& s = open("friends");
  EXPECT_EQ(shownIds(), (Ids{47, 46, 42, 43, 45}))
      << "online active, online idle, offline; ties in list order";
  EXPECT_EQ(s.title(), "Friends 5 of 5");
  ASSERT_TRUE(tapOn("titlebarRightButtonBackground"));
  h.advance(300);
  ASSERT_TRUE(tapOn(kFilterParametersApplyButton));
  // Apply swaps the opening order for the filter's own, even though the filter is still the
  // default: activity 600, 400, 300, 200, 50.
  EXPECT_EQ(shownIds(), (Ids{43, 45, 42, 46, 47})) << "after Apply: last activity";
}

TEST_F(UserGridTest, ABrokenSavedFilterIsTheDefaultAndTheStoreStaysIntact) {
  seedRoom();
  for (const char* text : {R"({"sex":"%","minAge":13})",
                           R"({"sex":"%","minAge":"13","maxAge":99,"profileImage":"-1","onlineStatus":-1,)"
                           R"("isIdle":-1,"orderBy":"lastActivity","orderDirection":"DESC"})",
                           R"({"sex":"%","minAge":13,"maxAge":99,"profileImage":"-1","onlineStatus":-1,)"
                           R"("isIdle":-1,"orderBy":"age; DROP TABLE userData","orderDirection":"DESC"})"}) {
    h.writeDocument(kUserListFiltersFile, text);
    UserListScene& s = open("searchResultsFilters");
    EXPECT_EQ(s.filterInUse(), defaultFilterParameters()) << text;
    EXPECT_EQ(s.filterPanel().controls().settings(), FilterControlSettings{}) << text;
    open("chatroom");
    EXPECT_EQ(shownIds().size(), 6u) << text;
  }
  // The order text in the last record must not reach the database as SQL; the table and its six
  // rows are still there.
  EXPECT_EQ(test::queryRows(*frame.store.globalDB, "SELECT COUNT(*) AS n FROM userData")[0]["n"], 6);
}

TEST_F(UserGridTest, BackHidesAShownPanelThenLeavesAndTheScreenGoes200msLater) {
  seedRoom();
  UserListScene& s = open("chatroom");
  s.toggleFilterPanel();
  h.advance(300);
  frame.screenSlots.globalBackKeyFunction();  // what the back key calls
  // The checks at 100 and 250 ms lie on either side of the end of the fade. The first back press
  // is used up by the panel, so the grid is still the current screen.
  h.advance(100);
  EXPECT_TRUE(s.filterPanel().shown()) << "shown until its fade ends";
  h.advance(150);
  EXPECT_FALSE(s.filterPanel().shown());
  EXPECT_EQ(h.currentScreen(), kUserListScene);

  frame.screenSlots.globalBackKeyFunction();
  h.advance(200);  // the slide
  EXPECT_EQ(h.currentScreen(), kMainScene);
  // Counted from the end of the slide, the screen is still loaded at 150 ms and gone at 250 ms,
  // which brackets the 200 ms delay.
  h.advance(150);
  EXPECT_TRUE(loaded());
  h.advance(100);
  EXPECT_FALSE(loaded());
}

TEST_F(UserGridTest, CancelKeepsTheMovedSliderAndChangesNothing) {
  seedRoom();
  UserListScene& s = open("chatroom");
  ASSERT_TRUE(tapOn("titlebarRightButtonBackground"));
  h.advance(300);
  Slider& min = s.filterPanel().controls().minAgeSlider();
  // Drags the thumb to the slider's left end, then its right end.
  Bounds b = min.contentBounds();
  float y = (b.yMin + b.yMax) / 2;
  // The drag ends 20 beyond the slider's edge, so the value must stop at its end, 0, which is age
  // 13. The next drag can then pick the thumb up at the left edge.
  h.app().drag({min.localToContent({min.thumbXFor(0), 0}).x, y}, {b.xMin - 20, y});
  EXPECT_EQ(s.filterPanel().controls().minAgeText().text(), "13");
  h.app().drag({b.xMin + 1, y}, {b.xMax + 20, y});
  EXPECT_EQ(s.filterPanel().controls().minAgeText().text(), "99");
  ASSERT_TRUE(tapOn(kFilterParametersCancelButton));
  h.advance(300);
  EXPECT_FALSE(s.filterPanel().shown());
  EXPECT_EQ(shownIds().size(), 6u);
  EXPECT_FALSE(h.readDocumentJson(kUserListFiltersFile)) << "nothing saved";
  s.toggleFilterPanel();
  h.advance(300);
  // Cancel drops the filter but not the control positions, so the panel reopens with the slider at
  // 100.
  EXPECT_EQ(s.filterPanel().controls().minAgeText().text(), "99");
  EXPECT_EQ(s.filterPanel().controls().minAgeSlider().value(), 100);
}

TEST_F(UserGridTest, ATileOpensItsProfileOnceAndBackShowsTheSameGrid) {
  json users = json::array();
  std::vector<int64_t> room;
  for (int i = 0; i < 30; ++i) {
    // Activity falls as the id rises, so tile i is user 100 + i and a tap on tile 7 must open 107.
    users.push_back(user(100 + i, "u" + std::to_string(i), 30, 1, 1, 0, 1000 - i));
    room.push_back(100 + i);
  }
  seed(users, room);
  UserListScene& s = open("chatroom");
  s.grid().setContentOffset(-200);
  tap(tile(7));
  tap(tile(8));  // during the slide
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), "viewProfile");
  EXPECT_EQ(h.screen("viewProfile").enterParams, (json{{"openedUserID", 107}}));
  EXPECT_EQ(h.screen("viewProfile").enters, 1);
  EXPECT_EQ(frame.navigation.sceneHistory.size(), 2u) << "one entry for the grid, one for the profile";

  sceneBack(frame);
  h.advance(300);
  ASSERT_TRUE(loaded());
  // Going back returns the same scene object, not a rebuilt one, which is how the scroll offset
  // and tiles survive.
  EXPECT_EQ(&grid(), &s);
  EXPECT_FLOAT_EQ(s.grid().contentOffset(), -200);
  EXPECT_EQ(s.tiles().size(), 30u);

  // From the profile to the menu's other list: queried anew at its start.
  tap(tile(9));
  h.advance(300);
  sceneOpen(frame, kUserListScene, UserListParams{"friends"});
  h.advance(300);
  EXPECT_EQ(grid().mode(), UserListMode::Friends);
  // No friends were seeded, so tiles left over from the room's list would show up here.
  EXPECT_EQ(grid().title(), "Friends 0 of 0");
  EXPECT_FLOAT_EQ(grid().grid().contentOffset(), 0);
}

TEST_F(UserGridTest, RowTapsDoNothingWhileThePanelShowsOrFadesOut) {
  seedRoom();
  UserListScene& s = open("chatroom");
  s.toggleFilterPanel();
  h.advance(300);
  s.toggleFilterPanel();
  // At 100 ms the panel is still fading out, and the tap must not reach the tile beneath it.
  h.advance(100);
  tap(tile(0));
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kUserListScene);
  EXPECT_EQ(h.screen("viewProfile").enters, 0);
  tap(tile(0));
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), "viewProfile") << "a tap after the fade opens the profile";
}

}  // namespace
}  // namespace qv::app::testing
