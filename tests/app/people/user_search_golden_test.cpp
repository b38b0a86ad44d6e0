#include <gtest/gtest.h>

#include "app/frame/screens/user_search_params.h"
#include "app/people/user_search_scene.h"
#include "support/harness.h"
#include "user_grid_fixture.h"

namespace qv::app::testing {
namespace {

// The search's filter pane set from a saved filter: Women, 18 to 35, with a photo, Age Asc.
TEST(UserSearchGolden, TheFilterPaneFromASavedFilter) {
  UserGridFixture f;
  registerScreen<UserSearchScene>(f.frame);
  f.h.writeDocument(
      kUserListFiltersFile,
      FilterParameters{"2", 18, 35, "0", -1, -1, FilterOrder::Age, FilterDirection::Asc}.toJson().dump());
  sceneOpen(f.frame, kUserSearchScene, UserSearchParams{0});
  f.h.advance(300);
  EXPECT_TRUE(
      test::comparePng(f.h.app().render(), test::goldenPath("people/user_search_filters.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
