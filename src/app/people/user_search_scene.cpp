#include "app/people/user_search_scene.h"

#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/list_padding.h"
#include "app/frame/navigation.h"
#include "app/frame/text_button.h"
#include "app/frame/text_entry_box.h"
#include "app/people/user_filter.h"
#include "app/people/user_filter_controls.h"
#include "app/frame/screens/user_search_params.h"
#include "app/people/user_search_request.h"
#include "platform/native/text_field.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/segmented_control.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kSegmentsGap = 5;
constexpr float kEntryHeight = 40;
constexpr float kButtonHeight = 40;

std::shared_ptr<Button> wideButton(Frame& frame, const char* name, float left, float top, float width,
                                   std::function<void()> action) {
  auto b = textButton(frame, "Search",
                      {.left = left, .top = top, .width = width, .height = kButtonHeight, .fontSize = 18},
                      std::move(action));
  // Both buttons carry the same caption, so the name is what tells them apart.
  b->name = name;
  return b;
}

// The service's order codes for a filter's order.
const char* serviceOrder(const FilterParameters& f) {
  // Every order other than age goes out as the activity order, matching how the grid's own query
  // chooses its column.
  return f.orderBy == FilterOrder::Age ? "profileage" : "lastping";
}

}  // namespace

UserSearchScene::UserSearchScene(Frame& frame) : AppScene(frame) {}
UserSearchScene::~UserSearchScene() = default;

void UserSearchScene::create(const json& params) {
  Frame& f = frame();
  activeUsers_ = UserSearchParams::read(params).activeUsers;
  HeaderOptions header;
  header.title = activeUsers_ == 1 ? "Searching..." : "User Search";
  header.backAction = [this] { backAction(); };
  header_ = buildStandardHeader(f, view(), std::move(header));
  markBuilt();
  if (activeUsers_ == 1) {
    searchResultMode_ = UserListMode::SearchResultsActiveUsers;
    sendUserSearch(f, {{"subaction", "activeUsers"}}, searchResultMode_);
    return;
  }
  searchResultMode_ = UserListMode::SearchResultsFilters;
  buildForm();
}

void UserSearchScene::buildForm() {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  const float width = s.right - s.left;
  buildSegments(0);
  const float paneTop = f.look.contentTop + kSegmentsGap + kSegmentedControlHeight + kSegmentsGap;

  filterPane_ = Group::make();
  filterPane_->name = "filterPane";
  view().insert(filterPane_);
  ScrollViewOptions o;
  o.left = s.left;
  o.top = paneTop;
  o.width = width;
  o.height = s.bottom - paneTop;
  o.hideBackground = true;
  o.hideScrollBar = true;
  withHalfHeightPadding(o);
  filterScroll_ = ScrollView::make(f.platform.loop, o);
  filterPane_->insert(filterScroll_);
  Group& content = filterScroll_->content();
  controls_ = std::make_unique<FilterControls>(f, content, 10, 10, width - 20, f.look.standardFontColor,
                                               controlSettingsFrom(readSavedFilter(f)));
  content.insert(wideButton(f, kFilterParametersApplyButton, 10, controls_->bottom() + 15, width - 20,
                            [this] { searchByFilters(); }));

  usernamePane_ = Group::make();
  usernamePane_->name = "usernamePane";
  usernamePane_->setPosition(width, 0);
  view().insert(usernamePane_);
  auto heading = Text::make("Enter Username", 0, 0, f.look.fontBold, 16);
  heading->setColor(f.look.standardFontColor);
  f.look.textPlacement.setPosition(*heading, s.left + 10, paneTop + 10, Anchor::TopLeft);
  usernamePane_->insert(heading);
  entryArea_ = Rect::make(s.left + 3, paneTop + 35, width - 6, kEntryHeight);
  entryArea_->name = "usernameEntryArea";
  entryArea_->setFillColor(rgb(255, 255, 255));
  entryArea_->setStroke(Paint::solid(rgb(170, 170, 170)), 1);
  usernamePane_->insert(entryArea_);
  usernamePane_->insert(wideButton(f, kSearchByUsernameSearchButton, s.left + 10,
                                   paneTop + 35 + kEntryHeight + 15, width - 20,
                                   [this] { searchByUsername(); }));
}

void UserSearchScene::buildSegments(int selected) {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  if (segments_) segments_->removeSelf();
  SegmentedControlOptions o;
  o.left = s.left + kSegmentsGap;
  o.top = f.look.contentTop + kSegmentsGap;
  o.width = s.right - s.left - 2 * kSegmentsGap;
  o.height = kSegmentedControlHeight;
  o.segments = {"Search By Filters", "Search By Username"};
  o.defaultSegment = selected;
  o.onPress = [this](const SegmentEvent& e) { segmentPressed(e.index); };
  segments_ = SegmentedControl::make(std::move(o));
  segments_->name = kSearchBySegments;
  view().insert(segments_);
}

void UserSearchScene::segmentPressed(int index) {
  // Slides start only from a settled pane. A press on segment 0 during ToUsername matches neither
  // test and falls through, which sets the selection back to 1.
  if (index == 1 && pane_ == Pane::Filters) return slideToUsername();
  if (index == 0 && pane_ == Pane::Username) return slideToFilters();
  // The pane that shows, or the one being slid to, stays selected.
  segments_->setActiveSegment(pane_ == Pane::Filters || pane_ == Pane::ToFilters ? 0 : 1);
}

void UserSearchScene::slideToUsername() {
  const float width = frame().look.screen.right - frame().look.screen.left;
  // Set before the moves start, so that presses, searches and Back during the slide already see
  // the pane as on its way.
  pane_ = Pane::ToUsername;
  slideOther_ = moveTo(frame(), filterPane_, {.x = -width});
  slide_ = moveTo(frame(), usernamePane_, {.x = 0, .onComplete = [this] {
                                             // The field waits for the end of the slide because
                                             // its place is read from the box's content bounds,
                                             // which move with the pane. It has no background of
                                             // its own, since `entryArea_` draws the box.
                                             pane_ = Pane::Username;
                                             TextFieldOptions o;
                                             Bounds area = entryArea_->contentBounds();
                                             o.left = area.xMin;
                                             o.top = area.yMin;
                                             o.width = area.width();
                                             o.height = area.height();
                                             o.hasBackground = false;
                                             field_ = frame().platform.native.newTextField(std::move(o));
                                             field_->view()->name = kSearchUsernameField;
                                             takeKeyboardFocus(frame(), field_.get());
                                           }});
}

void UserSearchScene::slideToFilters() {
  const float width = frame().look.screen.right - frame().look.screen.left;
  // Back during the slide to the username pane comes here before a field exists, so both calls
  // also run with `field_` null.
  dropKeyboardFocus(frame());
  removeTextEntryField(frame(), field_);
  pane_ = Pane::ToFilters;
  slideOther_ = moveTo(frame(), filterPane_, {.x = 0});
  // Taking over `slide_` also drops an unfinished slide to the username pane, whose completion
  // would otherwise create the field and set the pane to Username.
  slide_ = moveTo(frame(), usernamePane_, {.x = width, .onComplete = [this] { pane_ = Pane::Filters; }});
}

void UserSearchScene::backAction() {
  // Back returns from the username pane, or from the way to it, to the filters; the segments are
  // rebuilt at 0 because no segment press has moved the selection. In Filters or ToFilters it
  // leaves the screen, so two quick presses leave from the username pane. With `activeUsers` 1 the
  // pane keeps its initial Filters and the first press leaves.
  if (pane_ == Pane::Username || pane_ == Pane::ToUsername) {
    buildSegments(0);
    slideToFilters();
    return;
  }
  sceneBack(frame());
}

void UserSearchScene::searchByFilters() {
  // The in-flight test stands before any change, so a search that sendUserSearch would refuse
  // alters neither the title nor the saved filter.
  if (pane_ != Pane::Filters || userSearchInFlight(frame())) return;
  Frame& f = frame();
  searchResultMode_ = UserListMode::SearchResultsFilters;
  header_.titleText->setText("Searching...");
  FilterParameters filter = buildFilterFromPanel(controls_->settings());
  // Saved before sending: the grid that the answer opens uses the saved filter in its
  // search-results modes, so it must already be the one searched with.
  writeSavedFilter(f, filter);
  sendUserSearch(f,
                 {{"subaction", "userSearch2"},
                  {"onlineStatus", filter.onlineStatus},
                  {"profileImage", filter.profileImage},
                  {"sex", filter.sex},
                  {"minAge", filter.minAge},
                  {"maxAge", filter.maxAge},
                  {"orderBy", serviceOrder(filter)},
                  {"orderDirection", filter.orderDirection == FilterDirection::Asc ? "ASC" : "DESC"}},
                 searchResultMode_);
}

void UserSearchScene::searchByUsername() {
  // The field is tested as well as the pane because didExit removes the field without changing
  // `pane_`.
  if (pane_ != Pane::Username || !field_ || userSearchInFlight(frame())) return;
  Frame& f = frame();
  const std::string text = field_->text();
  // An empty entry returns before the title changes or a request goes out. The text is not
  // trimmed, so a single space is sent as a name.
  if (text.empty()) {
    displayServerError(f, "userSearch", "You must enter a username.");
    return;
  }
  dropKeyboardFocus(f);
  searchResultMode_ = UserListMode::SearchResultsUsername;
  header_.titleText->setText("Searching...");
  sendUserSearch(f, {{"subaction", "usernameSearch2"}, {"searchedUsername", text}}, searchResultMode_);
}

std::string UserSearchScene::title() const {
  return header_.titleText->text();
}

// Stops the slides first, so no completion acts on panes that are being taken down. The form's
// members are then cleared one by one because create skips buildForm with `activeUsers` 1, and the
// accessors would otherwise still hand out the previous opening's controls.
void UserSearchScene::rebuild(const json& params) {
  // Shown again before its removal: built afresh, as a new opening builds it.
  slide_ = {};
  slideOther_ = {};
  removeTextEntryField(frame(), field_);
  controls_.reset();
  segments_.reset();
  filterPane_.reset();
  usernamePane_.reset();
  filterScroll_.reset();
  entryArea_.reset();
  pane_ = Pane::Filters;
  view().removeAll();
  create(params);
}

void UserSearchScene::willEnter(const json& params) {
  cancelRemoval();
  if (!builtForThisEntry()) rebuild(params);
}

void UserSearchScene::enter(const json&) {
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { backAction(); }));
}

void UserSearchScene::didExit(const std::string&) {
  removeTextEntryField(frame(), field_);
  removeAfterLeaving();
}

void UserSearchScene::destroy() {
  removeTextEntryField(frame(), field_);
}

}  // namespace qv::app
