#include "app/chatrooms/main_scene.h"

#include <algorithm>
#include <utility>

#include "app/chatrooms/screen_media.h"
#include "app/chatrooms/chatroom_message_list.h"
#include "app/chatrooms/chatroom_store.h"
#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/list_padding.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"
#include "app/frame/write_database.h"

namespace qv::app {

using nlohmann::json;

namespace {

bool isOne(const json& value) {
  auto n = numberIn(value);
  return n && *n == 1;
}

}  // namespace

// --- the screen

MainScene::MainScene(Frame& frame)
    : AppScene(frame),
      joinRequests_(frame, [this](const HttpResponse& r) { mainSceneReplyListener(RequestKind::Join, r); }),
      postRequests_(frame, [this](const HttpResponse& r) { mainSceneReplyListener(RequestKind::Send, r); }) {}

// Defined here, where ChatroomList, MessageEntryBar and ChatroomMedia are complete types; the
// header only declares them, and unique_ptr needs the full type to delete.
MainScene::~MainScene() = default;

void MainScene::destroy() {
  // The screen object goes on the next turn of the loop; nothing of it may answer before then.
  joinRequests_.cancelAll();
  postRequests_.cancelAll();
  joinRetry_.cancel();
  reloadScroll_.cancel();
  reloadShow_.cancel();
}

float MainScene::messageListHeight() const {
  return frame().look.screen.bottom - frame().look.contentTop - kHeaderBarHeight;
}

float MainScene::chatroomEndPosition() const {
  return AutoScrollQueue::endTarget(*table_);
}

void MainScene::create(const json&) {
  // The content group holds everything the screen draws, the header included, so that the
  // keyboard moves it as one. The poll stays off until the first join is answered.
  content_ = Group::make();
  content_->name = "mainSceneContent";
  view().insert(content_);
  frame().hooks.disableGlobalPoll();

  // The header with the menu and back buttons, then the content background.
  mainFrame_ = std::make_unique<MainSceneFrame>(frame());
  mainFrame_->buildHeader(*content_);
  seams_.setChatroomTitle = [this](const std::string& text) {
    if (!text.empty()) mainFrame_->setChatroomTitle(text);
  };
  seams_.unreadBadge = [this](int show) { mainFrame_->unreadBadge(show); };

  penalty_ = readFloodPenalty(frame());

  TableViewOptions t;
  t.left = frame().look.screen.left;
  t.top = frame().look.contentTop + 1;
  t.width = frame().look.screen.right - frame().look.screen.left;
  t.height = messageListHeight();
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.bounce = true;
  withHalfHeightPadding(t);
  t.onRowRender = [this](const TableRowRenderEvent& e) {
    if (auto f = seams_.renderChatroomRow) f(e);
  };
  t.onRowTouch = [this](const TableRowTouchEvent& e) {
    if (mainFrame_->rowTapsBlocked()) return;  // the menu is opening, open or just closed
    if (auto f = seams_.chatroomRowTouch) f(e);
  };
  t.listener = [this](const TableTouchEvent& e) {
    if (auto f = seams_.messageListTouch) f(e);
  };
  table_ = TableView::make(frame().platform.loop, std::move(t));
  table_->name = "messageList";
  content_->insert(table_);
  list_ = std::make_unique<ChatroomMessageList>(frame(), chatroomRows_, table_, *content_);
  list_->wire(seams_);

  // The recording window, then the entry bar under the list, in front of it; the uploader's
  // progress bar goes over the entry bar, the media buttons and the back action reach the window.
  media_ = std::make_unique<ScreenMedia>(
      frame(), *content_, mediaUploadWire(frame()),
      ChatroomMediaHooks{.uploaded =
                             [this](const UploadedMedia& m) {
                               auto [message, type] = chatroomMessageOf(m);
                               submitChatroomMessage(message, type);
                             },
                         .recordingWindowChanged = [this] { mainFrame_->updateHeaderButtons(); },
                         .uploadStarted = {}});
  entryBar_ = std::make_unique<MessageEntryBar>(frame(), view(), *content_, MainSceneFrame::entryBarOptions(),
                                                mainFrame_->entryBarHost([this](const std::string& text) {
                                                  submitChatroomMessage(text, kChatroomText);
                                                }));
  mainFrame_->attachEntryBar(*entryBar_);
  media_->uploader().bar().toFront();
  EntryBarMediaSeams& buttons = entryBar_->media();
  buttons.postExistingUpload = [this] { media_->postExistingUpload(); };
  buttons.recordAudio = [this] { media_->recordAudio(); };
  buttons.takePicture = [this] { media_->takePicture(); };
  buttons.recordVideo = [this] { media_->recordVideo(); };
  mainFrame_->seams().recordingWindowOpen = [this] { return media_->recordingWindowOpen(); };
  mainFrame_->seams().closeRecordingWindow = [this] { media_->closeRecordingWindow(); };
  own(frame().screenSlots.globalMainScreenStopAudioRecorder.set([this] { media_->stopAudioRecorder(); }));

  // The main menu, over everything else.
  mainFrame_->buildMainMenu();

  own(frame().screenSlots.globalMainSceneLoadNewData.set([this] { loadNewChatroomMessages(); }));
}

void MainScene::willEnter(const json& params) {
  mainFrame_->willEnter();
  MainSceneParams p = MainSceneParams::read(params);
  // An unset shownChatroom_ differs from any named room, so a first room counts as a change. The
  // join starts only in enter, so the old rows are hidden here already.
  if (p.newChatroom && p.newChatroom != shownChatroom_) {
    setListShown(false);
    showLoadingIndicator(frame());
  }
}

void MainScene::enter(const json& params) {
  mainFrame_->enter();
  MainSceneParams p = MainSceneParams::read(params);
  // A first entry without a room joins the default, and a named room other than the shown one is
  // joined. Naming the shown room again keeps the list and only catches up.
  if (!shownChatroom_ && !p.newChatroom) {
    requestJoinChatroom(kDefaultChatroom);
  } else if (p.newChatroom && p.newChatroom != shownChatroom_) {
    requestJoinChatroom(*p.newChatroom);
  } else {
    if (p.pick) {
      // The upload's id and type as the uploads library passed them (a number or a text).
      const std::string id = storeText(p.pick->sendMediaID).value_or("");
      const int type = static_cast<int>(storeInteger(p.pick->sendMediaType).value_or(0));
      // A picture goes by its id alone. Other types carry the duration behind a bar, so id 57 and
      // duration 12 become "57|12", which submitChatroomMessage takes apart for audio and video.
      if (type == kChatroomPicture)
        submitChatroomMessage(id, kChatroomPicture);
      else
        submitChatroomMessage(id + "|" + storeText(p.pick->sendMediaRecordingDuration).value_or(""), type);
    }
    if (frame().session.launchRequestCompleted == 1) loadNewChatroomMessages();
  }
  if (auto f = seams_.runAutoScrollQueue) f();
}

void MainScene::exit(const std::string&) {
  mainFrame_->exit();
}

void MainScene::setListShown(bool shown) {
  table_->setVisible(shown);
}

void MainScene::clearList() {
  table_->deleteAllRows();
  chatroomRows_.clear();
  if (auto f = seams_.messageListEmptied) f();
}

void MainScene::appendRow(ChatroomRow row) {
  TableRowOptions o = messageListRow(row.rowHeight);
  chatroomRows_.push_back(std::move(row));
  table_->insertRow(std::move(o));
}

// --- join

void MainScene::requestJoinChatroom(const std::string& room) {
  // This join is the latest: the one in flight, its retry and the reload's timers are dropped.
  joinRetry_.cancel();
  // A reload timer left running would show the emptied list and hide the loading indicator while
  // the join still waits.
  reloadScroll_.cancel();
  reloadShow_.cancel();
  joinRequests_.cancelAll();

  if (auto f = seams_.stopAllAudio) f();
  frame().hooks.disableGlobalPoll();
  if (auto f = seams_.hideAutoScrollButton) f();
  clearList();
  shownChatroom_ = room;
  // Set together with shownChatroom_: loadNewChatroomMessages takes a difference between the two
  // as a move by the poll and would join again.
  frame().poll.globalCurrentChatroom = room;
  if (auto f = seams_.setChatroomTitle) f(kJoiningTitle);
  joinRequests_.sendDataRequest(json{{"subaction", "joinChatroom"}, {"chatroom", room}});
}

void MainScene::mainSceneReplyListener(RequestKind kind, const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  const char* expected = kind == RequestKind::Join ? "joinChatroom" : "sendChatroomMessage";
  const bool answered = reply && reply->at("datatype") == expected;
  if (kind == RequestKind::Join) {
    // Anything but a join reply counts as no answer: the poll must run again, and the join is
    // tried once more.
    if (answered)
      joinReply(*reply);
    else
      joinFailed();
  } else if (answered) {
    sendReply(*reply);
  } else if (!reply) {
    // No service reply came at all. A reply of another datatype is passed over without an alert;
    // the local row stays in the list either way.
    displayServerError(frame(), "sendChatroomMessage", kSendNetworkFailureText);
  }
}

void MainScene::joinFailed() {
  hideLoadingIndicator(frame());
  frame().hooks.enableGlobalPoll();
  if (!shownChatroom_) return;
  // Each failed try ends here again, so the join repeats every 5 seconds without limit until it is
  // answered or another join replaces it.
  std::string room = *shownChatroom_;
  // A newer join cancels this timer.
  joinRetry_ = frame().platform.loop.after(kJoinRetryMs, [this, room] { requestJoinChatroom(room); });
}

void MainScene::joinReply(const ServiceReply& reply) {
  if (reply.ok()) {
    const json& data = reply.data();
    if (auto id = storeInteger(field(data, "lastChatroomID"))) frame().poll.lastChatroomID = *id;
    if (auto n = storeInteger(field(data, "chatroomUserCount"))) frame().poll.chatroomUserCountGlobal = *n;
    // The old room's messages go before the new ones are written, or the reload would read both.
    clearChatroomMessages(frame());
    json list = json::array();
    for (const char* key : {"chatroomUserList", "userData", "chatroomMessages"}) {
      const json& entry = field(data, key);
      if (entry.is_array()) list.push_back(json{{"databaseName", key}, {"databaseData", entry}});
    }
    writeDatabase(frame(), list);
    reloadChatroomFromStore();
    loadNewChatroomMessages();
  } else {
    hideLoadingIndicator(frame());
    sceneOpen(frame(), kChatroomListScene, json{{"launchScene", 1}}, {.instant = true});
  }
  frame().hooks.enableGlobalPoll();
}

// --- reading the store

void MainScene::reloadChatroomFromStore() {
  if (auto f = seams_.pauseAutoScroll) f();
  std::vector<ChatroomRow> rows = readChatroomRows(frame(), ChatroomQuery{});
  clearList();
  setListShown(false);

  const float listHeight = messageListHeight();
  const float estimate = kChatroomRowMinHeight * static_cast<float>(rows.size());
  // One batch that already stands at the list's end, where the jump below lands: the rows of that
  // view are drawn once, and the rows at the list's start never are.
  std::vector<TableRowOptions> batch;
  batch.reserve(rows.size() + 1);
  auto keep = [&](ChatroomRow row) {
    batch.push_back(messageListRow(row.rowHeight));
    chatroomRows_.push_back(std::move(row));
  };
  if (estimate < listHeight) keep(makeSpacerRow(frame().poll.lastChatroomID, listHeight - estimate));
  for (ChatroomRow& row : rows) {
    lastShownChatroomID_ = row.serverid;
    keep(std::move(row));
  }
  table_->insertRows(std::move(batch), TableView::kEndOffset);

  reloadShow_.cancel();
  reloadScroll_ = frame().platform.loop.after(kReloadScrollDelayMs, [this] {
    if (auto f = seams_.scrollChatroomToEnd) f(false);
    reloadShow_ = frame().platform.loop.after(kReloadShowDelayMs, [this] {
      hideLoadingIndicator(frame());
      setListShown(true);
    });
  });
  if (shownChatroom_)
    if (auto f = seams_.setChatroomTitle) f(*shownChatroom_);
}

void MainScene::loadNewChatroomMessages() {
  if (!shownChatroom_ || loadRunning_ == 1) return;
  // Keeps a seam or the ad hook from starting a second load inside this one. No path below returns
  // before the flag is cleared.
  loadRunning_ = 1;
  if (frame().poll.globalCurrentChatroom && frame().poll.globalCurrentChatroom != shownChatroom_) {
    setListShown(false);
    showLoadingIndicator(frame());
    requestJoinChatroom(*frame().poll.globalCurrentChatroom);
  } else if (lastShownChatroomID_ < frame().poll.lastChatroomID) {
    ChatroomQuery q;
    // The user's own posts already stand in the list as local copies, so reading them here would
    // show them twice.
    q.excludeUserid = storeInteger(frame().session.globalUser.userid);
    q.afterServerid = lastShownChatroomID_;
    std::vector<float> targets;
    for (ChatroomRow& row : readChatroomRows(frame(), q)) {
      lastShownChatroomID_ = row.serverid;
      appendRow(std::move(row));
      targets.push_back(chatroomEndPosition());
      frame().ads.chatroomMessageAdCount += 1;
    }
    // Checked once after the loop, so a load adds at most one ad. With a limit of 10, a count of 8
    // and 3 new rows give 11 and an ad is asked for. The count restarts only when one is shown;
    // otherwise a later load asks again.
    if (frame().ads.chatroomMessageAdCount >= frame().ads.chatroomShowAdAfter) {
      DisplayAdResult ad = frame().hooks.displayAd ? frame().hooks.displayAd() : DisplayAdResult{};
      if (ad.status == 1) {
        appendRow(makeAdRow(ad.filename, ad.height));
        frame().ads.chatroomMessageAdCount = 0;
        targets.push_back(chatroomEndPosition());
      }
    }
    if (auto f = seams_.autoScrollChatroom) f(targets);
  }
  if (frame().poll.globalNewPrivateMessage == 1)
    if (auto f = seams_.unreadBadge) f(1);
  loadRunning_ = 0;
}

// --- posting

void MainScene::submitChatroomMessage(const std::string& text, int messageType) {
  if (penalty_.on) {
    // Both times are this device's. At 1000 with an end of 1030 the alert tells of 30 seconds; at
    // 0 or below the penalty is cleared and the post goes ahead.
    const int64_t left = penalty_.endTime - frame().platform.loop.clock().wallSeconds();
    if (left > 0) {
      displayServerError(frame(), "sendChatroomMessage", floodPenaltyText(left));
      return;
    }
    clearFloodPenalty(frame(), penalty_);
  }
  std::string sent = text;
  // The duration stays in the local row: "57|12" is sent as "57". Without a bar, find gives npos
  // and the whole text is sent.
  if (messageType == kChatroomAudio || messageType == kChatroomVideo) sent = text.substr(0, text.find('|'));
  postRequests_.sendDataRequest(
      json{{"subaction", "sendChatroomMessage"}, {"message", sent}, {"messageType", messageType}});

  ChatroomRow row;
  // A local copy has no service id yet. lastShownChatroomID_ is left alone, so messages from
  // others that are still waiting in the store are not skipped.
  row.serverid = 0;
  row.messagetype = messageType;
  row.message = text;
  // Turns device time into service time: 1005 with a difference of 5 gives 1000.
  row.timestamp = frame().platform.loop.clock().wallSeconds() - frame().session.serverTimeDifference;
  row.username = storeText(frame().session.globalUser.username).value_or("");
  row.userid = storeInteger(frame().session.globalUser.userid).value_or(0);
  row.profileimageid = storeText(frame().session.globalUser.profileimageid).value_or("0");
  row.onlineStatus = 1;
  row.isIdle = 0;
  row.rowHeight = chatroomMessageRowHeight(frame(), messageType, text);
  appendRow(std::move(row));
  if (auto f = seams_.autoScrollChatroom) f({chatroomEndPosition()});
}

void MainScene::sendReply(const ServiceReply& reply) {
  if (reply.ok()) {
    const json& stored = reply.at("messageData");
    // The stored message is not appended, as its local copy is shown already; a later full reload
    // reads it from the store in that copy's place.
    if (stored.is_array())
      writeDatabase(frame(),
                    json::array({json{{"databaseName", "chatroomMessages"}, {"databaseData", stored}}}));
    return;
  }
  // The penalty's end comes in service time, so the difference is added: 1000 with a difference of
  // 5 ends at 1005 on this device. The alert below follows every refusal, with or without a
  // penalty.
  if (isOne(reply.at("failureCode")))
    if (auto end = storeInteger(reply.at("floodPenaltyEndTime")))
      startFloodPenalty(frame(), penalty_, *end + frame().session.serverTimeDifference);
  displayServerError(frame(), "sendChatroomMessage", reply.failureReason);
}

}  // namespace qv::app
