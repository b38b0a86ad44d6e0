/*
 * Renders the chat room grid for seven users and compares it with stored images, first with the
 * filter panel hidden and then with it shown. Thumbnails, users and the saved filter are put in
 * place before the grid opens.
 */
#include <gtest/gtest.h>

#include <QColor>

#include "app/frame/image_test_support.h"
#include "support/harness.h"
#include "user_grid_fixture.h"

namespace qv::app::testing {
namespace {

// Seven room users, with and without pictures, online and active, online and idle, and offline;
// then the filter panel over them, set from a saved filter.
TEST(UserGridGolden, SevenUsersInTheThreeDotStatesWithAndWithoutThePanel) {
  UserGridFixture f;
  const QColor colours[] = {QColor(220, 120, 60), QColor(70, 150, 90), QColor(90, 110, 200),
                            QColor(200, 180, 60)};
  for (int i = 0; i < 4; ++i)
    test::putInCache(f.h.directories(), "face" + std::to_string(i) + "_thumb.jpg",
                     test::jpegBytes(64, 64, colours[i]));
  f.seed(json{UserGridFixture::user(41, "alice", 30, 2, 1, 0, 700, "face0"),
              UserGridFixture::user(42, "bob", 35, 1, 1, 1, 600, "face1"),
              UserGridFixture::user(43, "carol", 41, 2, 0, 0, 500, "0"),
              UserGridFixture::user(44, "dave", 22, 1, 1, 0, 400, "face2"),
              UserGridFixture::user(45, "erin", 27, 2, 0, 1, 300, "face3"),
              UserGridFixture::user(46, "frank", 50, 1, 1, 1, 200, "0"),
              UserGridFixture::user(47, "grace", 19, 2, 1, 0, 100, "0")},
         {41, 42, 43, 44, 45, 46, 47});
  // A chat room grid opens with the default filter, so this record reaches just the panel's
  // controls. Applied to the grid it would leave alice alone, and the count of seven below would
  // fail.
  f.h.writeDocument(
      kUserListFiltersFile,
      FilterParameters{"2", 18, 35, "0", 0, -1, FilterOrder::Age, FilterDirection::Asc}.toJson().dump());
  UserListScene& s = f.open("chatroom");
  ASSERT_EQ(s.tiles().size(), 7u);
  EXPECT_TRUE(test::comparePng(f.h.app().render(), test::goldenPath("people/user_grid.png"), 2, 0.002));

  s.toggleFilterPanel();
  // The wait lets the panel's fade finish, so the image does not catch it half transparent.
  f.h.advance(300);
  EXPECT_TRUE(test::comparePng(f.h.app().render(), test::goldenPath("people/user_grid_panel.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
