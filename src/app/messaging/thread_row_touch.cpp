#include "app/messaging/thread_row_touch.h"

#include "app/chatrooms/row_play_state.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/screens/image_view_params.h"
#include "app/frame/navigation.h"
#include "app/frame/report_dialog.h"
#include "app/frame/row_parts.h"
#include "app/frame/store_values.h"
#include "app/messaging/message_thread_scene.h"
#include "app/messaging/thread_store.h"
#include "app/frame/screens/profile_view_params.h"

namespace qv::app {

namespace {

// A seam may be unset, and calling an empty std::function would throw.
void run(const std::function<void(int)>& f, int index) {
  if (f) f(index);
}

void act(MessageThreadScene& scene, ThreadTouchMarks& marks, const TableRowTouchEvent& e) {
  Frame& frame = scene.frame();
  if (marks.thumbnail) {
    sceneOpen(frame, kViewProfileScene, ProfileViewParams{.openedUserID = *marks.thumbnail, .fromThread = 1});
    return;
  }
  if (!marks.bubble || *marks.bubble != e.index) return;
  if (e.index < 0 || static_cast<size_t>(e.index) >= scene.threadRows().size()) return;
  const ThreadRow& row = scene.threadRows()[static_cast<size_t>(e.index)];
  if (row.kind == ThreadRowKind::Ad) {
    if (auto f = scene.seams().adClick) f(kMessageThreadScene);
    return;
  }
  if (row.kind != ThreadRowKind::Message) return;
  // A picture's or a video's owner is its sender: the user on the user's own media. The viewer
  // and the report both name that owner.
  const nlohmann::json owner =
      row.userIsSender == 1 ? frame.session.globalUser.username : nlohmann::json(row.username);
  const std::string ownerName = storeText(owner).value_or("");
  const bool active = rowPlayState(e.record).active;
  switch (row.messagetype) {
    case kPrivatePicture:
      if (marks.report)
        reportMedia(frame, *marks.report, ownerName, 0);
      else
        sceneOpen(frame, kFullScreenImageScene, ImageViewParams{.imageid = row.message, .ownerUsername = owner});
      break;
    case kPrivateFriendRequest: {
      if (row.message != kFriendRequestOpen) break;
      Group* drawn = &e.row;
      if (row.userIsSender == 1 && marks.cancel)
        answerFriendRequest(scene, e.index, drawn, "removeFriend", "1", "Request Cancelled");
      else if (row.userIsSender == 0 && marks.accept)
        answerFriendRequest(scene, e.index, drawn, "addFriend", "1", "Request Accepted");
      else if (row.userIsSender == 0 && marks.decline)
        answerFriendRequest(scene, e.index, drawn, "removeFriend", "2", "Request Declined");
      break;
    }
    case kPrivateAudio:
      run(active ? scene.seams().stopAudioRow : scene.seams().playAudioRow, e.index);
      break;
    case kPrivateVideo:
      if (marks.report)
        reportMedia(frame, *marks.report, ownerName, 0);
      else
        run(scene.seams().playVideoRow, e.index);
      break;
    default:
      break;  // text bubbles do nothing
  }
}

}  // namespace

void answerFriendRequest(MessageThreadScene& scene, int index, Group* drawn, const char* subaction,
                         const char* answer, const char* shown) {
  auto partner = scene.partnerId();
  if (!partner) return;
  scene.sendRequest(nlohmann::json{{"subaction", subaction}, {"friendUser", *partner}});
  if (drawn) {
    for (const char* name : {kThreadCancelButton, kThreadAcceptButton, kThreadDeclineButton})
      if (auto* b = namedPart<DisplayObject>(*drawn, name)) b->setVisible(false);
    if (auto* text = namedPart<Text>(*drawn, kThreadStatusText)) {
      text->setText(shown);
      text->setVisible(true);
    }
  }
  ThreadRow& row = scene.threadRow(static_cast<size_t>(index));
  row.message = answer;
  setThreadMessage(scene.frame(), row.serverid, answer);
}

void onThreadRowTouch(MessageThreadScene& scene, ThreadTouchMarks& marks, const TableRowTouchEvent& e) {
  // The marks have to survive the press, because the tap or release that follows reads them.
  if (e.phase == RowTouchPhase::Press) return;
  if (e.phase == RowTouchPhase::Tap || e.phase == RowTouchPhase::Release) act(scene, marks, e);
  marks.clear();
}

}  // namespace qv::app
