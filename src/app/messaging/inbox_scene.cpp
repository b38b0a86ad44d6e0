#include "app/messaging/inbox_scene.h"

#include <utility>

#include "app/frame/app_transition.h"
#include "app/frame/frame.h"
#include "app/frame/list_padding.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/touch_blocker.h"
#include "app/frame/screens/conversation_params.h"
#include "app/messaging/inbox_row_render.h"
#include "app/frame/screens/profile_view_params.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kEmptyTextBelowContentTop = 30;
constexpr float kEmptyTextSize = 16;
constexpr Color kEmptyTextColor = rgb(54, 54, 54);

// rows() returns a reference, so it needs an empty list that outlives the call for the time before
// the first swap.
const std::vector<InboxRow> kNoRows;

}  // namespace

InboxScene::InboxScene(Frame& frame)
    : AppScene(frame), requests_(frame, [this](const HttpResponse& r) { requestReply(r); }) {}

InboxScene::~InboxScene() = default;

const std::vector<InboxRow>& InboxScene::rows() const {
  return shown_ ? shown_->rows : kNoRows;
}

void InboxScene::create(const json&) {
  Frame& f = frame();
  HeaderOptions h;
  h.title = kTitle;
  h.backAction = [this] { inboxBackAction(); };
  h.rightButtons = {{kMarkAllReadImage, 28, [this] { markAllInboxRead(); }}};
  h.titlebarTakesTouches = true;
  header_ = buildStandardHeader(f, view(), std::move(h));

  const float left = f.look.screen.left, width = f.look.screen.right - f.look.screen.left;
  emptyText_ = Text::make(kEmptyText, left + width / 2, f.look.contentTop + kEmptyTextBelowContentTop,
                          f.look.fontBold, kEmptyTextSize);
  emptyText_->name = "inboxEmptyText";
  emptyText_->setColor(kEmptyTextColor);
  emptyText_->setVisible(false);
  view().insert(emptyText_);

  // Under everything until a deletion brings it forward: then the list takes no touches.
  blocker_ = touchBlocker(left, f.look.contentTop + 1, width, f.look.screen.bottom - f.look.contentTop - 1);
  blocker_->name = "inboxTouchBlocker";
  view().insert(blocker_);
  blocker_->toBack();

  own(f.screenSlots.globalMessagingInboxLoadNewData.set([this] { loadNewData(); }));
  // Comes last because swapping a list in uses the empty text and the blocker created above.
  rebuildInboxList();
}

void InboxScene::enter(const json&) {
  if (frame().session.launchRequestCompleted != 1) showCustomLoadingIndicator(frame(), std::nullopt, 0, 0);
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { inboxBackAction(); }));
  // Started on entering and cancelled on leaving, so ages and status dots are refreshed only while
  // the inbox is being visited.
  ticker_ = frame().platform.loop.every(kTickerMs, [this](int) { refreshInboxRows(); });
}

void InboxScene::exit(const std::string&) {
  ticker_.cancel();
}

void InboxScene::didExit(const std::string&) {
  if (!backFlag_) return;
  backFlag_ = false;
  // Back from the inbox: the next visit starts at the top (a visit to a conversation or a profile
  // keeps the list where it was).
  topJump_ = frame().platform.loop.after(globalTransitionTime, [this] {
    if (shown_ && topPosition_) shown_->table->setContentOffset(*topPosition_);
  });
}

void InboxScene::destroy() {
  // A list still scrolling towards its swap goes now, while its completion can still see this.
  ++rebuildCount_;
  pending_.reset();
  requests_.cancelAll();
  for (Handle* h : {&launchWait_, &thumbnailTimer_, &ticker_, &deferral_, &topJump_})
    h->cancel();
}

void InboxScene::inboxBackAction() {
  backFlag_ = true;
  sceneBack(frame());
}

// --- the list

std::unique_ptr<InboxScene::ListSlot> InboxScene::makeList() {
  Frame& f = frame();
  auto slot = std::make_unique<ListSlot>();
  // The callbacks keep this plain pointer. It stays valid as the slot passes from here to
  // `pending_` and `shown_`, because only the owning pointer moves, not the slot itself.
  ListSlot* s = slot.get();
  TableViewOptions t;
  t.left = f.look.screen.left;
  t.top = f.look.contentTop + 1;
  t.width = f.look.screen.right - f.look.screen.left;
  t.height = f.look.screen.bottom - t.top;
  // After a swap the list lies over the empty text, which can show through only because the table
  // has no background.
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.bounce = true;
  withHalfHeightPadding(t);
  t.onRowRender = [this, s](const TableRowRenderEvent& e) {
    if (e.index < 0 || static_cast<size_t>(e.index) >= s->rows.size()) return;
    InboxRowHooks hooks;
    hooks.thumbnailTouched = [this](int64_t userid) {
      // A new touch on a thumbnail restarts the time limit, so an earlier touch's timer cannot
      // wipe the newer mark.
      thumbnailTimer_.cancel();
      thumbnailMark_ = userid;
      thumbnailTimer_ = frame().platform.loop.after(kThumbnailMarkMs, [this] { thumbnailMark_.reset(); });
    };
    hooks.deleteZoneTouched = [this] { deleteMark_ = true; };
    renderInboxRow(frame(), e, s->rows[static_cast<size_t>(e.index)], hooks);
  };
  t.onRowTouch = [this, s](const TableRowTouchEvent& e) { onInboxRowTouch(*s, e); };
  t.listener = [this](const TableTouchEvent& e) { onListTouch(e); };
  slot->table = TableView::make(f.platform.loop, std::move(t));
  slot->table->name = "inboxList";
  // Taken once, from the first list before it has been scrolled, and reused as the top for later
  // lists.
  if (!topPosition_) topPosition_ = slot->table->contentOffset();
  return slot;
}

void InboxScene::rebuildInboxList(std::optional<float> scrollTo) {
  if (frame().session.launchRequestCompleted != 1) {
    launchWait_ =
        frame().platform.loop.after(kLaunchWaitMs, [this, scrollTo] { rebuildInboxList(scrollTo); });
    return;
  }
  launchWait_.cancel();
  // A list still scrolling towards its swap gives way to this newer one: only one list waits.
  if (pending_) {
    ++rebuildCount_;
    pending_->table->removeSelf();
    pending_.reset();
  }

  std::unique_ptr<ListSlot> slot = makeList();
  view().insert(slot->table);
  slot->table->toBack();  // filled behind the content background, so the old list stays visible

  if (!inboxWatermark_) inboxWatermark_ = newestInboxServerid(frame());
  slot->rows = readInboxRows(frame());
  slot->table->insertRows(std::vector<TableRowOptions>(slot->rows.size(), inboxListRow()));

  if (scrollTo) {
    pending_ = std::move(slot);
    const uint64_t mine = ++rebuildCount_;
    pending_->table->setContentOffset(*scrollTo, kScrollMs, [this, mine] {
      if (mine != rebuildCount_ || !pending_) return;
      swapIn(std::move(pending_));
    });
  } else {
    swapIn(std::move(slot));
  }
  busy_ = false;
}

void InboxScene::swapIn(std::unique_ptr<ListSlot> slot) {
  // The new list is raised before the old one is removed, so there is no moment without a list.
  slot->table->toFront();
  blocker_->toBack();
  if (shown_) shown_->table->removeSelf();
  shown_ = std::move(slot);
  emptyText_->setVisible(shown_->rows.empty());
}

void InboxScene::loadNewData() {
  // A call turned away while busy is not lost: the watermark stays put, so the next call finds the
  // same newer rows.
  if (busy_ || frame().session.launchRequestCompleted != 1 || !inboxWatermark_) return;
  if (!hasInboxRowAbove(frame(), *inboxWatermark_)) return;
  // Cleared so that the rebuild takes the newest id from the store; otherwise the same rows would
  // trigger a rebuild on each later call.
  inboxWatermark_.reset();
  rebuildInboxList();
}

void InboxScene::refreshInboxRows() {
  if (!shown_) return;
  for (auto& [index, group] : shown_->table->drawnRows()) {
    if (index < 0 || static_cast<size_t>(index) >= shown_->rows.size()) continue;
    refreshInboxRow(frame(), *group, shown_->rows[static_cast<size_t>(index)]);
  }
}

// --- touches

void InboxScene::onListTouch(const TableTouchEvent& e) {
  // A row acts only once `touchOpen_` is set, so the table has to report the end of a touch here
  // before it reports the row's tap or release. The row handler closes the flag again, which
  // allows one action per touch.
  if (e.phase == TouchPhase::Began) {
    touchStarted_ = true;
  } else if (e.phase == TouchPhase::Ended && touchStarted_) {
    touchStarted_ = false;
    touchOpen_ = true;
  }
}

void InboxScene::clearMarks() {
  thumbnailTimer_.cancel();
  thumbnailMark_.reset();
  deleteMark_ = false;
}

void InboxScene::onInboxRowTouch(ListSlot& slot, const TableRowTouchEvent& e) {
  // The table reports a press while the finger is still down, before the end of the touch: it
  // neither acts nor touches the marks, so that a touch resting on the thumbnail or the delete
  // zone still acts on its release.
  if (e.phase == RowTouchPhase::Press) return;
  const bool finished = e.phase == RowTouchPhase::Tap || e.phase == RowTouchPhase::Release;
  // Comparing the slot with `shown_` drops touches from a list that has since been replaced, whose
  // indexes may no longer match the rows on screen.
  if (touchOpen_ && !busy_ && finished && &slot == shown_.get() && e.index >= 0 &&
      static_cast<size_t>(e.index) < slot.rows.size()) {
    // The thumbnail mark goes before the delete mark. It expires after 500 ms, so a touch held on
    // the thumbnail for 600 ms opens the conversation instead of the profile.
    if (thumbnailMark_) {
      sceneOpen(frame(), kViewProfileScene, ProfileViewParams{.openedUserID = *thumbnailMark_});
    } else if (deleteMark_) {
      deleteConversationAt(e.index);
    } else {
      openConversation(slot, e.index);
    }
  }
  // Reached by any phase other than a press, even when nothing was opened, so that a leftover mark
  // cannot redirect the next touch.
  clearMarks();
  touchOpen_ = false;
}

void InboxScene::openConversation(ListSlot& slot, int index) {
  InboxRow& row = slot.rows[static_cast<size_t>(index)];
  sceneOpen(frame(), kMessageThreadScene,
            ConversationParams{.openedUserID = row.userid,
                               .openedUsername = row.username,
                               .onlineStatus = row.onlineStatus,
                               .isIdle = row.isIdle,
                               .profileimageid = row.profileimageid});
  // Shown read at once; the conversation marks the store when it loads.
  row.readStatus = 1;
  // The row may not be drawn at this moment; the changed record is then enough, as the row is
  // drawn from it later.
  if (GroupPtr drawn = slot.table->rowGroup(index)) {
    if (auto* bg = dynamic_cast<Rect*>(findByName(*drawn, kInboxRowBackground)))
      bg->setFill(inboxRowBackground(1));
    if (auto* badge = findByName(*drawn, kInboxRowBadge)) badge->setVisible(false);
  }
}

// --- deleting and marking read

void InboxScene::deleteConversationAt(int index) {
  // From here until the rebuild, loadNewData and further row touches are refused, so the index and
  // the list cannot change under the running slide.
  busy_ = true;
  blocker_->toFront();
  ListSlot& slot = *shown_;
  const float offset = slot.table->contentOffset();
  const int64_t userid = slot.rows[static_cast<size_t>(index)].userid;

  // The tapped row goes under the others, and it and every drawn row below it move up one row.
  auto drawn = slot.table->drawnRows();
  if (auto it = drawn.find(index); it != drawn.end()) it->second->toBack();
  // Counts the slides still running, shared by their completions. With rows 0 to 7 drawn and row 5
  // deleted, rows 5, 6 and 7 move and the third completion goes on to the deletion. All are
  // counted before the first slide starts, so an early completion cannot reach zero too soon.
  auto remaining = std::make_shared<int>(0);
  std::vector<std::pair<GroupPtr, Handle>> moving;
  for (auto& [i, group] : drawn) {
    if (i < index) continue;
    moving.emplace_back(group, slot.table->holdRow(i));
    ++*remaining;
  }
  auto done = [this, remaining, userid, offset] {
    if (--*remaining > 0) return;
    // Deferred to the loop, so that the deletion and the rebuild run outside the slide's own
    // completion callback.
    deferral_ = frame().platform.loop.after(0, [this, userid, offset] { finishDeletion(userid, offset); });
  };
  for (auto& [group, hold] : moving) {
    slot.slides.push_back(std::move(hold));
    slot.slides.push_back(
        moveTo(frame(), group, {.y = group->y() - kInboxRowHeight, .onComplete = done, .time = kSlideMs}));
  }
  // With no drawn row to move, no completion would ever come, so the count is set to one and the
  // step is taken by hand.
  if (moving.empty()) {
    *remaining = 1;
    done();
  }
}

void InboxScene::finishDeletion(int64_t userid, float offset) {
  Frame& f = frame();
  // Both databases at once: a deletion that waited for a timer could be lost with the screen and
  // the conversation would come back from the file at the next launch. The conversation screen
  // loads the partner afresh the next time, its history no longer in memory.
  if (f.store.globalDB) deleteConversation(f, *f.store.globalDB, userid);
  if (f.store.globalFileDB) deleteConversation(f, *f.store.globalFileDB, userid);
  f.store.messagesLoadedIntoMemory.remove(userid);
  requests_.sendDataRequest({{"subaction", "deleteMessageThread"}, {"recipient", userid}});
  rebuildInboxList(offset);
}

void InboxScene::markAllInboxRead() {
  Frame& f = frame();
  if (shown_) {
    // The records change first because reloading draws the rows from them; the list is not
    // rebuilt.
    for (InboxRow& r : shown_->rows) r.readStatus = 1;
    shown_->table->reloadData();
  }
  f.store.fileUnreadCount = 0;
  if (f.store.globalDB) markAllConversationsRead(f, *f.store.globalDB);
  if (f.store.globalFileDB) markAllConversationsRead(f, *f.store.globalFileDB);
  requests_.sendDataRequest({{"subaction", "markAllMessagesRead"}});
}

void InboxScene::requestReply(const HttpResponse& response) {
  // The replies carry nothing the inbox uses; the local changes stand either way.
  if (response.networkError) frame().platform.console("dataRequest Network Error");
  (void)ServiceReply::of(response);
}

}  // namespace qv::app
