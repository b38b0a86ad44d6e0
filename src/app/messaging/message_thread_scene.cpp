#include "app/messaging/message_thread_scene.h"

#include <algorithm>
#include <utility>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/list_padding.h"
#include "app/frame/local_store.h"
#include "app/frame/message_text_height.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"
#include "app/messaging/inbox_store.h"
#include "app/messaging/thread_row_media.h"
#include "app/messaging/thread_row_touch.h"
#include "app/messaging/thread_store.h"
#include "app/frame/screens/profile_view_params.h"
#include "app/frame/screens/upload_manager_params.h"
#include "platform/display/text_image.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kEmptyTextOffset = 30;  // the empty text's centre, below `contentTop`
constexpr float kBadgeInset = 1;        // the badge's right edge, left of the back area's
constexpr float kBadgeTop = 2;          // below the status bar
constexpr float kRightImageSize = 35;
const Color kBackground = rgb(245, 245, 245);

// The partner's status state: 2 online and idle, 1 online, 0 offline.
int partnerState(int64_t onlineStatus, int64_t isIdle) {
  return onlineStatus == 1 ? (isIdle == 1 ? 2 : 1) : 0;
}

// The height an ad image takes when scaled to `width`, or nothing when the file does not decode
// or has no width.
std::optional<float> adImageHeight(Frame& frame, const std::string& file, float width) {
  if (!isPlainCacheFileName(file)) return std::nullopt;
  auto image = decodeImage(frame.platform.directories.pathFor(file, BaseDir::Caches));
  if (!image) return std::nullopt;
  Size size = imageSize(*image);
  if (!(size.width > 0) || !(size.height >= 0)) return std::nullopt;
  return size.height * width / size.width;
}

}  // namespace

MessageThreadScene::MessageThreadScene(Frame& frame)
    : AppScene(frame),
      sendRequests_(frame, [this](const HttpResponse& r) { threadRequestListener(RequestKind::Send, r); }),
      otherRequests_(frame, [this](const HttpResponse& r) { threadRequestListener(RequestKind::Other, r); }) {
}

MessageThreadScene::~MessageThreadScene() = default;

void MessageThreadScene::destroy() {
  // The screen object goes on the next turn of the loop; nothing of it may answer before then.
  sendRequests_.cancelAll();
  otherRequests_.cancelAll();
  refresh_.cancel();
  stopRecorder_.cancel();
  composer_.reset();
}

void MessageThreadScene::installSeams() {
  seams_.playAudioRow = [this](int row) { player_->playAudioRow(row); };
  seams_.stopAudioRow = [this](int row) { player_->stopAudioRow(row); };
  seams_.playVideoRow = [this](int row) { player_->playVideoRow(row); };
  seams_.adClick = [this](const std::string& screen) { frame().hooks.adClick(screen); };
}

void MessageThreadScene::threadBackAction() {
  if (frame().ads.advertismentShowing == 1)
    frame().hooks.closeAdClickView();
  else if (!(composer_ && composer_->backStep()))
    sceneBack(frame());
}

float MessageThreadScene::threadListHeight() const {
  return frame().look.screen.bottom - frame().look.contentTop - kHeaderBarHeight;
}

void MessageThreadScene::create(const json&) {
  // The content group holds everything the screen draws, so that the keyboard moves it as one.
  content_ = Group::make();
  content_->name = "messageThreadContent";
  view().insert(content_);
  installSeams();
  const ScreenFrame& screen = frame().look.screen;

  HeaderOptions o;
  o.backAction = [this] { threadBackAction(); };
  o.rightButtons = {{kDefaultProfileImage, kRightImageSize, [this] {
                       sceneOpen(frame(), kViewProfileScene,
                                 ProfileViewParams{.openedUserID = partner_.openedUserID, .fromThread = 1});
                     }}};
  o.titlebarTakesTouches = true;
  header_ = buildStandardHeader(frame(), *content_, std::move(o));
  header_.contentBackground->setFillColor(kBackground);

  TableViewOptions t;
  t.left = screen.left;
  t.top = frame().look.contentTop + 1;
  t.width = screen.right - screen.left;
  t.height = threadListHeight();
  t.noLines = true;
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.bounce = true;
  withHalfHeightPadding(t);
  t.onRowRender = [this](const TableRowRenderEvent& e) {
    if (e.index >= 0 && static_cast<size_t>(e.index) < rows_.size())
      renderThreadRow(frame(), rows_[static_cast<size_t>(e.index)], e, marks_,
                      storeInteger(frame().session.globalUser.userid).value_or(0));
  };
  t.onRowTouch = [this](const TableRowTouchEvent& e) { app::onThreadRowTouch(*this, marks_, e); };
  table_ = TableView::make(frame().platform.loop, std::move(t));
  table_->name = "threadList";
  content_->insert(table_);
  queue_ = std::make_unique<AutoScrollQueue>(frame().platform.loop, kConversationAutoScroll);
  queue_->setList(table_);
  player_ = std::make_unique<RowMediaPlayer>(frame(), threadRowMedia(table_));

  emptyText_ = Text::make(kEmptyText, 0, 0, frame().look.fontBold, 16);
  emptyText_->name = "emptyThreadText";
  emptyText_->setColor(rgb(54, 54, 54));
  frame().look.textPlacement.setPosition(*emptyText_, (screen.left + screen.right) / 2,
                                         frame().look.contentTop + kEmptyTextOffset, Anchor::Center);
  emptyText_->setVisible(false);
  content_->insert(emptyText_);

  UnreadBadge::Options b;
  b.right = screen.left + kHeaderBackAreaWidth - kBadgeInset;
  b.top = frame().look.statusBarScreenTop + kBadgeTop;
  badge_ = std::make_unique<UnreadBadge>(frame(), *header_.mainHeaderContainer, std::move(b));
  badge_->setCount([this] { return getUnreadCount(frame(), partnerId_); });

  ThreadMediaHooks media;
  media.partner = [this]() -> const ConversationParams& { return partner_; };
  media.send = [this](int64_t recipient, const std::string& id, int type, int64_t seconds) {
    sendThreadMessageTo(recipient, id, type, seconds);
  };
  composer_ = std::make_unique<ThreadComposer>(
      frame(), view(), *content_, [this](const std::string& text) { sendThreadMessage(text, kPrivateText); },
      std::move(media));
  stopRecorder_ = frame().screenSlots.globalMessageThreadStopAudioRecorder.set([this] {
    if (composer_) composer_->media().stopAudioRecorder();
  });

  own(frame().screenSlots.globalMessageThreadLoadNewData.set([this] { startThreadRefresh(); }));
}

void MessageThreadScene::willEnter(const json& params) {
  ConversationParams p = ConversationParams::read(params);
  std::optional<int64_t> id = storeInteger(p.openedUserID);
  // The same partner is loaded again when its history is no longer in memory (a new memory
  // database, or the inbox deleted the conversation).
  const bool same =
      hasPartner_ && id == partnerId_ && (!id || frame().store.messagesLoadedIntoMemory.contains(*id));
  if (same) {
    if (composer_) composer_->willEnter(false);
    return;
  }
  partner_ = std::move(p);
  partnerId_ = id;
  hasPartner_ = true;
  if (composer_) composer_->willEnter(true);
  app::setThreadHeader(frame(), header_, partnerHeader_, partner_);
  // The header's state follows the parameters until the store says otherwise.
  statusState_ = partnerState(storeInteger(partner_.onlineStatus).value_or(0),
                              storeInteger(partner_.isIdle).value_or(0));
  loadThread();
  updateThreadUnreadBadge();
}

void MessageThreadScene::enter(const json& params) {
  if (composer_) composer_->enter();
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { threadBackAction(); }));
  MediaPickResult pick = MediaPickResult::read(params);
  if (!pick.sendMediaID.is_null()) {
    auto id = storeText(pick.sendMediaID);
    auto type = privateMessageTypeOf(storeInteger(pick.sendMediaType).value_or(0));
    if (id && type) sendThreadMessage(*id, *type, storeInteger(pick.sendMediaRecordingDuration).value_or(0));
  }
  justEntered_ = 1;
  flushTextHeights();
  startThreadRefresh();
}

void MessageThreadScene::exit(const std::string&) {
  frame().screenSlots.globalMessageThreadStopAudioRecorder();
  if (composer_) composer_->exit();
  stopThreadRefresh();
}

// --- the list

void MessageThreadScene::setEmptyTextShown(bool shown) {
  emptyText_->setVisible(shown);
}

ThreadRow MessageThreadScene::localRow(int messagetype, std::string message) const {
  ThreadRow r;
  r.serverid = newestShown_;
  r.userid = partnerId_.value_or(0);
  r.username = storeText(partner_.openedUsername).value_or("");
  r.profileimageid = "0";
  r.messagetype = messagetype;
  r.message = std::move(message);
  r.userIsSender = 1;
  return r;
}

void MessageThreadScene::loadThread() {
  player_->stopAllAudio();
  messageRowCount_ = 0;
  loading_ = 1;
  table_->deleteAllRows();
  rows_.clear();
  queue_->listEmptied();
  // The rows of clips and the video started before are no longer in the list.
  player_->listEmptied();
  frame().ads.privateMessagesAdCounter += frame().ads.privateMessagesOpenThreadWorthMessages;

  std::vector<ThreadRow> stored;
  if (partnerId_) {
    if (auto s = copyThreadHistory(frame(), *partnerId_); !s)
      frame().platform.console("conversation: the history was not copied: " + s.error().message);
    stored = readThreadRows(frame(), *partnerId_);
  }
  const float listHeight = threadListHeight();
  const float estimate = kThreadRowEstimate * static_cast<float>(stored.size());
  if (estimate < listHeight) {
    ThreadRow spacer = localRow(kPrivateSpacer, "");
    spacer.kind = ThreadRowKind::Spacer;
    spacer.rowHeight = listHeight - estimate;
    spacer.message = std::to_string(static_cast<int64_t>(spacer.rowHeight));
    stored.insert(stored.begin(), std::move(spacer));
  }
  for (ThreadRow& row : stored) measureThreadRow(row, row.kind == ThreadRowKind::Message);
  // The rows go in as one batch standing at the list's end, so only the rows of that view are
  // drawn, each once.
  std::vector<TableRowOptions> batch;
  batch.reserve(stored.size());
  for (ThreadRow& row : stored) batch.push_back(appendThreadRecord(std::move(row)));
  table_->insertRows(std::move(batch), TableView::kEndOffset);
  setEmptyTextShown(messageRowCount_ == 0);

  markThreadReadLocal();
  loading_ = 0;
  checkThreadAd();
  queue_->scrollToEnd(false);
}

void MessageThreadScene::measureThreadRow(ThreadRow& row, bool fromStore) {
  if (row.kind == ThreadRowKind::Message && row.messagetype == kPrivateText && row.textHeight <= 0) {
    row.textHeight = privateMessageTextHeight(frame(), row.message);
    if (fromStore) textHeights_.emplace_back(row.serverid, row.textHeight);
  }
  setThreadRowHeight(frame(), row);
}

TableRowOptions MessageThreadScene::appendThreadRecord(ThreadRow row) {
  TableRowOptions o;
  o.height = std::max(0.0f, row.rowHeight);
  o.rowColor = Paint::solid(kBackground);
  o.pressedColor = o.rowColor;
  o.lineColor = std::nullopt;
  newestShown_ = row.serverid;
  if (row.kind == ThreadRowKind::Message) ++messageRowCount_;
  rows_.push_back(std::move(row));
  return o;
}

void MessageThreadScene::appendThreadRow(ThreadRow row) {
  const ThreadRowKind kind = row.kind;
  table_->insertRow(appendThreadRecord(std::move(row)));
  if (loading_ == 1) return;
  frame().ads.privateMessagesAdCounter += 1;
  if (kind != ThreadRowKind::Ad) checkThreadAd();
}

void MessageThreadScene::checkThreadAd() {
  AdState& ads = frame().ads;
  if (ads.privateMessagesAdCounter < ads.privateMessagesShowAdAfter) return;
  DisplayAdResult ad = frame().hooks.displayAd ? frame().hooks.displayAd() : DisplayAdResult{};
  if (ad.status != 1) return;
  const ScreenFrame& screen = frame().look.screen;
  auto height = adImageHeight(frame(), ad.filename, screen.right - screen.left);
  if (!height) return;
  ads.privateMessagesAdCounter = 0;
  ThreadRow row = localRow(kPrivateAd, ad.filename);
  row.kind = ThreadRowKind::Ad;
  row.rowHeight = *height;
  appendThreadRow(std::move(row));
}

void MessageThreadScene::loadNewThreadMessages() {
  if (!partnerId_) return;
  if (auto status = readPartnerStatus(frame(), *partnerId_)) {
    const int state = partnerState(status->onlineStatus, status->isIdle);
    if (state != statusState_) {
      statusState_ = state;
      recolourThreadStatusDot(partnerHeader_, statusState_);
    }
  }
  std::vector<float> targets;
  for (ThreadRow& row : readThreadRows(frame(), *partnerId_, newestShown_)) {
    if (targets.empty()) setEmptyTextShown(false);
    measureThreadRow(row, true);
    appendThreadRow(std::move(row));
    targets.push_back(queue_->endTarget());
  }
  queue_->autoScroll(targets);
  if (!targets.empty()) markThreadReadLocal();
  if (frame().poll.globalNewPrivateMessage == 1 || justEntered_ == 1) updateThreadUnreadBadge();
}

void MessageThreadScene::startThreadRefresh() {
  loadNewThreadMessages();
  refresh_ = frame().platform.loop.every(kRefreshMs, [this](int) { loadNewThreadMessages(); });
}

void MessageThreadScene::stopThreadRefresh() {
  refresh_.cancel();
}

void MessageThreadScene::markThreadReadLocal() {
  if (!partnerId_) return;
  markThreadReadInStore(frame(), *partnerId_);
  otherRequests_.sendDataRequest(json{{"subaction", "markThreadRead"}, {"recipient", *partnerId_}});
}

void MessageThreadScene::flushTextHeights() {
  writeThreadTextHeights(frame(), textHeights_);
  textHeights_.clear();
}

void MessageThreadScene::updateThreadUnreadBadge() {
  badge_->unreadBadge(1);
  justEntered_ = 0;
}

// --- sending

void MessageThreadScene::sendThreadMessage(const std::string& message, int messageType,
                                           int64_t recordingDuration) {
  if (partnerId_) sendThreadMessageTo(*partnerId_, message, messageType, recordingDuration);
}

void MessageThreadScene::sendThreadMessageTo(int64_t recipient, const std::string& message, int messageType,
                                             int64_t recordingDuration) {
  sendRequests_.sendDataRequest(json{{"subaction", "sendPrivateMessage"},
                                     {"recipient", recipient},
                                     {"message", message},
                                     {"messageType", messageType}});
  // The echo goes only into the recipient's own list.
  if (partnerId_ != recipient) return;
  ThreadRow echo = localRow(messageType, message);
  echo.recordingDuration = recordingDuration;
  measureThreadRow(echo, false);
  appendThreadRow(std::move(echo));
  queue_->autoScroll({queue_->endTarget()});
  setEmptyTextShown(false);
}

void MessageThreadScene::threadRequestListener(RequestKind kind, const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply) {
    frame().platform.console("dataRequest Network Error");
    if (kind == RequestKind::Send) displayServerError(frame(), "sendPrivateMessage", kSendNetworkFailureText);
    return;
  }
  if (reply->ok()) return;
  std::string datatype = storeText(reply->at("datatype")).value_or("");
  if (kind == RequestKind::Send) datatype = "sendPrivateMessage";
  displayServerError(frame(), datatype, reply->failureReason);
}

}  // namespace qv::app
