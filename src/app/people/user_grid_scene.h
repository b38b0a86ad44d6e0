#pragma once
// The user grid `userList`: the users of the current chat room, the friends or the last search's
// results as a grid of square pictures, three to a row, drawn from the memory store, with the
// filter panel behind the header's right button. The last filter applied is saved in
// "userListFilters.json". A tile opens that user's profile; the grid stays loaded meanwhile, and
// Back from the profile shows it as it was left. Back from the grid removes it 200 ms later;
// every other opening shows the requested mode freshly queried.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "app/people/user_filter.h"
#include "app/frame/screens/user_grid_params.h"
#include "app/people/user_list_query.h"
#include "app/people/user_tile.h"

namespace qv {
class TableView;
struct TableRowRenderEvent;
struct TableRowTouchEvent;
}  // namespace qv

namespace qv::app {

class UserFilterPanel;

inline constexpr const char* kUserGridName = "userGrid";
inline constexpr const char* kUserListFilterButtonImage = "assets/userListFilter.png";

class UserListScene final : public AppScene {
 public:
  static constexpr const char* kName = kUserListScene;

  explicit UserListScene(Frame& frame);
  ~UserListScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void didExit(const std::string& nextScene) override;

  // Reads the saved filter and runs the query with it.
  void queryUserList();
  // Picks the filter in use (`saved` once applied or in the search-results mode), sets the
  // panel's sex and sort segments from `saved` and fills the grid with the mode's users.
  void queryUserList(const FilterParameters& saved);
  // Shows the hidden filter panel, hides the shown one.
  void toggleFilterPanel();
  // The header's back button and the back key: hides a shown panel, else leaves.
  void userListBackAction();

  UserListMode mode() const { return mode_; }
  const FilterParameters& filterInUse() const { return filter_; }
  int filtersApplied() const { return filtersApplied_; }
  const std::vector<UserTile>& tiles() const { return tiles_; }
  int64_t total() const { return total_; }
  std::string title() const;
  TableView& grid() const { return *grid_; }
  UserFilterPanel& filterPanel() const { return *panel_; }
  const TileGeometry& geometry() const { return geometry_; }

 private:
  // The state of a new opening: the mode read, nothing applied, the panel set from the saved
  // filter, the query run.
  void openFresh(const nlohmann::json& params);
  void applyFilterPanel();
  void renderRow(const TableRowRenderEvent& e);
  void rowTouch(const TableRowTouchEvent& e);

  UserListMode mode_ = UserListMode::Chatroom;
  FilterParameters filter_;
  int filtersApplied_ = 0;
  std::vector<UserTile> tiles_;
  int64_t total_ = 0;
  StandardHeader header_;
  std::shared_ptr<TableView> grid_;
  std::unique_ptr<UserFilterPanel> panel_;
  TileGeometry geometry_;
  std::optional<int64_t> touchedUserid_;
  bool removeOnExit_ = false;
};

}  // namespace qv::app
