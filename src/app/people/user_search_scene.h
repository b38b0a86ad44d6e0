#pragma once
// The user search `userSearch`. With `activeUsers` 1 it only asks for the users who are active
// now ("Searching..."); else it shows two panes under "Search By Filters" | "Search By Username":
// the filter controls of the user grid, set from the saved filter, with "Search", and a username
// entry with "Search". A search goes through the frame's user search request, whose answer opens
// the user grid with the results, also after this screen has gone. The screen removes itself
// 200 ms after every exit, so each opening builds it afresh.
//
// During the 200 ms slide to the username pane, before its field exists, a segment press and the
// username "Search" do nothing, and Back slides the panes back at once: no field or keyboard is
// left behind.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "app/people/user_list_query.h"

namespace qv {
class ScrollView;
class SegmentedControl;
class TextField;
}  // namespace qv

namespace qv::app {

class FilterControls;

inline constexpr const char* kSearchBySegments = "searchBySegments";
inline constexpr const char* kSearchByUsernameSearchButton = "searchByUsernameSearchButton";
inline constexpr const char* kSearchUsernameField = "searchUsernameField";

class UserSearchScene final : public AppScene {
 public:
  static constexpr const char* kName = kUserSearchScene;

  explicit UserSearchScene(Frame& frame);
  ~UserSearchScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void didExit(const std::string& nextScene) override;
  void destroy() override;

  enum class Pane { Filters, ToUsername, Username, ToFilters };

  // The header's back button and the back key.
  void backAction();
  // "Search" of the filter pane and of the username pane.
  void searchByFilters();
  void searchByUsername();

  UserListMode searchResultMode() const { return searchResultMode_; }
  std::string title() const;
  Pane pane() const { return pane_; }
  // Null with `activeUsers` 1.
  FilterControls* filterControls() const { return controls_.get(); }
  SegmentedControl* searchBySegments() const { return segments_.get(); }
  // The username field, while the username pane shows.
  TextField* usernameField() const { return field_.get(); }

 private:
  void buildForm();
  void buildSegments(int selected);
  void segmentPressed(int index);
  void slideToUsername();
  void slideToFilters();
  void rebuild(const nlohmann::json& params);

  int activeUsers_ = 0;
  UserListMode searchResultMode_ = UserListMode::SearchResultsFilters;
  StandardHeader header_;
  std::shared_ptr<SegmentedControl> segments_;
  GroupPtr filterPane_, usernamePane_;
  std::shared_ptr<ScrollView> filterScroll_;
  std::unique_ptr<FilterControls> controls_;
  std::shared_ptr<Rect> entryArea_;
  std::unique_ptr<TextField> field_;
  Pane pane_ = Pane::Filters;
  Handle slide_, slideOther_;
};

}  // namespace qv::app
