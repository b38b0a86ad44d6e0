#include "app/chatrooms/room_list_scene.h"

#include <utility>

#include "app/frame/screens/main_scene_params.h"
#include "app/frame/screens/room_list_params.h"
#include "app/chatrooms/room_list_row.h"
#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/list_padding.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kHeaderIconSize = 30;

}  // namespace

// The reply callback holds `this`, which is why both exit() and destroy() cancel pending requests.
ChatroomListScene::ChatroomListScene(Frame& frame)
    : AppScene(frame), requests_(frame, [this](const HttpResponse& r) { createChatroomReply(r); }) {}

ChatroomListScene::~ChatroomListScene() = default;

void ChatroomListScene::destroy() {
  // The object goes on the next turn of the loop; nothing of it may answer before then.
  requests_.cancelAll();
  refresh_.cancel();
  cancelRemoval();
  panel_.reset();
  badge_.reset();
}

void ChatroomListScene::create(const json& params) {
  // Whoever fires this slot gets an immediate refresh and a newly started timer, not just a single
  // reload.
  own(frame().screenSlots.globalChatroomListLoadNewData.set([this] { startChatroomListRefresh(); }));
  build(params);
}

void ChatroomListScene::build(const json& params) {
  // A rebuild starts from nothing: the panel and its field, the badge and the rows go first.
  panel_.reset();
  badge_.reset();
  table_.reset();
  if (content_) content_->removeSelf();
  entries_.clear();

  // Kept in a field because the Back action needs it long after `params` is gone.
  launchFlag_ = ChatroomListParams::read(params).launchScene;
  content_ = Group::make();
  content_->name = "chatroomListContent";
  view().insert(content_);

  HeaderOptions o;
  o.title = kTitle;
  o.backAction = [this] { chatroomListBackAction(); };
  o.rightButtons = {
      {"assets/createChatroom.png", kHeaderIconSize, [this] { toggleCreateChatroom(); }},
      {"assets/messagingButton.png", kHeaderIconSize, [this] { sceneOpen(frame(), kMessagingInboxScene); }}};
  o.titlebarTakesTouches = true;
  header_ = buildStandardHeader(frame(), *content_, std::move(o));

  const LookState& look = frame().look;
  TableViewOptions t;
  t.left = look.screen.left;
  t.top = look.contentTop + 1;
  t.width = look.screen.right - look.screen.left;
  // Measured from the shifted top, so the table still ends exactly at the bottom of the screen.
  t.height = look.screen.bottom - t.top;
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.bounce = true;
  t.noLines = true;
  withHalfHeightPadding(t);
  t.onRowRender = [this](const TableRowRenderEvent& e) {
    // An index without an entry draws nothing. Entries are always added before their rows, so a
    // row rendered during insertion already finds its entry.
    if (e.index < 0 || e.index >= static_cast<int>(entries_.size())) return;
    renderChatroomListRow(frame(), e.row, e.width, e.height, entries_[e.index]);
  };
  t.onRowTouch = [this](const TableRowTouchEvent& e) {
    // The other touch phases are ignored, so a press alone does not enter a room.
    if (e.phase != RowTouchPhase::Release && e.phase != RowTouchPhase::Tap) return;
    if (e.index < 0 || e.index >= static_cast<int>(entries_.size())) return;
    enterChatroom(entries_[e.index].chatroom);
  };
  table_ = TableView::make(frame().platform.loop, std::move(t));
  table_->name = "chatroomListTable";
  content_->insert(table_);

  // Must exist before buildChatroomList() below, whose immediate refresh may already draw the
  // badge. It gets `current_` through a callback, so it sees the value at the time it asks.
  badge_ = std::make_unique<UnreadBadge>(frame(), *content_, [this] { return current_; });
  panel_ = std::make_unique<CreateChatroomPanel>(
      frame(), view(), [this](const std::string& name) { sendCreateChatroom(name); });
  buildChatroomList();
}

void ChatroomListScene::buildChatroomList() {
  table_->deleteAllRows();
  entries_ = orderChatroomList(readOpenChatrooms(frame()));
  table_->insertRows(std::vector<TableRowOptions>(entries_.size(), roomListRow()), 0);
  startChatroomListRefresh();
}

TableRowOptions ChatroomListScene::roomListRow() const {
  const Color background = frame().look.contentBackgroundColor;
  TableRowOptions row;
  row.height = kChatroomListRowHeight;
  row.rowColor = Paint::solid(background);
  row.lineColor = background;
  return row;
}

void ChatroomListScene::appendRow() {
  table_->insertRow(roomListRow());
}

void ChatroomListScene::refreshChatroomList() {
  // The merge returns how many rooms it added at the end, and one row is inserted for each. With 5
  // entries and 2 new rooms there are 7 entries, and 2 new rows bring the table to 7 as well.
  const int appended = mergeChatroomList(entries_, readOpenChatrooms(frame()));
  for (int i = 0; i < appended; ++i) appendRow();
  if (frame().poll.globalNewPrivateMessage == 1) badge_->unreadBadge(1);
  // Needed even when nothing was appended, because the merge may have changed entries whose rows
  // are already drawn.
  table_->reloadData();
}

void ChatroomListScene::startChatroomListRefresh() {
  refreshChatroomList();
  // `refresh_` holds the one timer; building and entering both come through here, and the later
  // call replaces the earlier handle.
  refresh_ = frame().platform.loop.every(kRefreshMs, [this](int) { refreshChatroomList(); });
}

void ChatroomListScene::stopChatroomListRefresh() {
  refresh_.cancel();
}

void ChatroomListScene::toggleCreateChatroom(std::optional<int> onlyClose) {
  panel_->toggle(onlyClose);
}

void ChatroomListScene::chatroomListBackAction() {
  // An open panel takes the Back press for itself, so leaving the list then needs a second press.
  if (panel_->state() == CreateChatroomPanel::State::Open)
    panel_->close();
  else if (launchFlag_ == 1)
    enterChatroom(kLaunchBackChatroom);
  else
    sceneBack(frame());
}

void ChatroomListScene::enterChatroom(const std::string& chatroom) {
  sceneOpen(frame(), kMainScene, MainSceneParams{.newChatroom = chatroom, .wasLogin = 0, .skipSync = 1});
}

void ChatroomListScene::sendCreateChatroom(const std::string& name) {
  requests_.sendDataRequest({{"subaction", "createChatroom"}, {"chatroomName", name}});
}

// Sorts the reply into three outcomes: unreadable, refused by the service, or a room name to
// enter. Only the last one leaves this screen.
void ChatroomListScene::createChatroomReply(const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply) {
    frame().platform.console("Network Error");
    return;
  }
  // Only a status read as 0 counts as a refusal. A status that yields no number falls through to
  // the name check, which then decides.
  if (auto status = numberIn(reply->at("status")); status && *status == 0) {
    displayServerError(frame(), "createChatroom", reply->failureReason);
    return;
  }
  // A reply that names no room made none that could be joined: as if nothing had come.
  const json& name = reply->at("finalChatroomName");
  // The type test comes first because get_ref throws on a value that is not a string.
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
    frame().platform.console("Network Error");
    return;
  }
  enterChatroom(name.get<std::string>());
}

void ChatroomListScene::willEnter(const json& params) {
  if (removalPending()) {
    // Opened again inside the removal's wait: built afresh for this opening.
    cancelRemoval();
    build(params);
  }
  current_ = true;
  badge_->unreadBadge(1);
}

void ChatroomListScene::enter(const json&) {
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { chatroomListBackAction(); }));
  startChatroomListRefresh();
}

// `current_` is cleared first, so the badge already counts the screen as left while the rest is
// shut down.
void ChatroomListScene::exit(const std::string&) {
  current_ = false;
  panel_->close();
  stopChatroomListRefresh();
  // A creation answered after the screen was left is not acted on.
  requests_.cancelAll();
}

void ChatroomListScene::didExit(const std::string&) {
  removeAfterLeaving();
}

}  // namespace qv::app
