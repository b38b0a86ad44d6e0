#include "app/people/user_grid_scene.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/list_padding.h"
#include "app/frame/navigation.h"
#include "app/frame/screens/profile_view_params.h"
#include "app/people/user_filter_panel.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

using nlohmann::json;

UserListScene::UserListScene(Frame& frame) : AppScene(frame) {}
UserListScene::~UserListScene() = default;

void UserListScene::create(const json& params) {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  HeaderOptions header;
  header.title = "Users";
  header.backAction = [this] { userListBackAction(); };
  header.rightButtons.push_back({kUserListFilterButtonImage, 30, [this] { toggleFilterPanel(); }});
  header_ = buildStandardHeader(f, view(), std::move(header));

  TableViewOptions o;
  o.left = s.left;
  o.top = f.look.contentTop;
  o.width = s.right - s.left;
  o.height = s.bottom - f.look.contentTop;
  o.hideBackground = true;
  o.hideScrollBar = true;
  o.noLines = false;
  withHalfHeightPadding(o);
  o.onRowRender = [this](const TableRowRenderEvent& e) { renderRow(e); };
  o.onRowTouch = [this](const TableRowTouchEvent& e) { rowTouch(e); };
  geometry_ = tileGeometry(o.width);
  grid_ = TableView::make(f.platform.loop, o);
  grid_->name = kUserGridName;
  view().insert(grid_);

  // openFresh sets the controls from the saved filter.
  panel_ =
      std::make_unique<UserFilterPanel>(f, view(), FilterControlSettings{}, [this] { applyFilterPanel(); });
  openFresh(params);
  markBuilt();
}

void UserListScene::openFresh(const json& params) {
  std::string text = UserListParams::read(params).userListMode;
  auto mode = userListModeFrom(text);
  if (!mode)
    frame().platform.console("user grid: unknown list mode \"" + text + "\", showing the room's users");
  mode_ = mode.value_or(UserListMode::Chatroom);
  filtersApplied_ = 0;
  FilterParameters saved = readSavedFilter(frame());
  panel_->controls().set(controlSettingsFrom(saved));
  queryUserList(saved);
}

void UserListScene::willEnter(const json& params) {
  cancelRemoval();
  removeOnExit_ = false;
  // A move back (from a tile's profile) shows the grid as it was left; a new opening of the
  // loaded screen starts over.
  if (!builtForThisEntry() && !enteredByBack()) openFresh(params);
}

void UserListScene::enter(const json&) {
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { userListBackAction(); }));
}

void UserListScene::exit(const std::string&) {
  touchedUserid_.reset();
}

void UserListScene::didExit(const std::string&) {
  if (!removeOnExit_) return;
  removeAfterLeaving();
}

void UserListScene::queryUserList() {
  queryUserList(readSavedFilter(frame()));
}

void UserListScene::queryUserList(const FilterParameters& saved) {
  if (panel_->shown()) panel_->hide();
  filter_ =
      filtersApplied_ == 1 || mode_ == UserListMode::SearchResultsFilters ? saved : defaultFilterParameters();
  FilterControlSettings shown = panel_->controls().settings();
  FilterControlSettings fromSaved = controlSettingsFrom(saved);
  shown.sexSegment = fromSaved.sexSegment;
  shown.sortSegment = fromSaved.sortSegment;
  panel_->controls().set(shown);

  // The rows drawn now are kept until the new ones are drawn, so that their pictures stay decoded
  // for the tiles that show them again.
  std::vector<GroupPtr> previous;
  for (auto& [index, row] : grid_->drawnRows()) previous.push_back(row);
  grid_->deleteAllRows();
  tiles_.clear();
  UserListResult result =
      selectUserTiles(frame(), mode_, filter_, mode_ == UserListMode::Friends && filtersApplied_ == 0);
  tiles_ = std::move(result.tiles);
  total_ = result.total;
  header_.titleText->setText(title());

  const Color background = frame().look.contentBackgroundColor;
  TableRowOptions row;
  row.height = geometry_.rowHeight();
  row.rowColor = Paint::solid(background);
  row.pressedColor = Paint::solid(background);
  row.lineColor = std::nullopt;  // no separator lines between the tile rows
  grid_->insertRows(std::vector<TableRowOptions>(static_cast<size_t>(TileGeometry::rowsFor(tiles_.size())), row), 0);
}

std::string UserListScene::title() const {
  return std::string(userListTitleWord(mode_)) + " " + std::to_string(tiles_.size()) + " of " +
         std::to_string(total_);
}

void UserListScene::applyFilterPanel() {
  // The filter travels through the file: queryUserList reads it back, so it is written first.
  // filtersApplied_ is likewise set before the query that tests it.
  writeSavedFilter(frame(), buildFilterFromPanel(panel_->controls().settings()));
  filtersApplied_ = 1;
  queryUserList();
}

void UserListScene::toggleFilterPanel() {
  panel_->toggle();
}

void UserListScene::userListBackAction() {
  if (panel_->shown()) {
    panel_->hide();
    return;
  }
  // didExit reads this, so it is set before the move starts. Leaving for a profile does not set
  // it, and the grid stays loaded for the way back.
  removeOnExit_ = true;
  sceneBack(frame());
}

void UserListScene::renderRow(const TableRowRenderEvent& e) {
  for (int k = 0; k < userListImagesPerRow; ++k) {
    size_t i = static_cast<size_t>(e.index) * userListImagesPerRow + static_cast<size_t>(k);
    // The last row may be short. If 3 tiles made a row, row 2 would start at tile 6, and with 7
    // tiles in all it would draw that one and stop.
    if (i >= tiles_.size()) break;
    drawUserTile(frame(), e.row, tiles_[i], geometry_.left(k), geometry_.side,
                 [this](int64_t userid) { touchedUserid_ = userid; });
  }
}

void UserListScene::rowTouch(const TableRowTouchEvent& e) {
  if (e.phase == RowTouchPhase::Press) return;
  // A touched tile leaves its user id here through the callback given in renderRow. The id is
  // taken and cleared even when nothing is opened, so a later touch beside the tiles cannot open
  // an earlier user.
  std::optional<int64_t> userid = std::exchange(touchedUserid_, std::nullopt);
  if (e.phase == RowTouchPhase::Cancelled || !userid || panel_->shown()) return;
  // Only while the grid shows: a tap during the slide to a profile opens nothing.
  if (scenes().currentSceneName() != kName) return;
  sceneOpen(frame(), kViewProfileScene, ProfileViewParams{.openedUserID = *userid, .fromThread = 0});
}

}  // namespace qv::app
