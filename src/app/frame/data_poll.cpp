#include "app/frame/data_poll.h"

#include <optional>
#include <string>
#include <utility>

#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"
#include "app/frame/write_database.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr int kInboxUserListLimit = 100;

// Takes a counter or cursor from the reply only when it holds a non-negative whole number there
// (the service refuses a poll that sends a negative cursor back).
void take(int64_t& target, const json& value) {
  if (auto n = storeInteger(value); n && *n >= 0) target = *n;
}

// The room the reply names; anything but a text names none.
std::optional<std::string> roomOf(const json& reply) {
  const json& room = field(reply, "currentChatroom");
  if (!room.is_string()) return std::nullopt;
  return room.get<std::string>();
}

// Moves `value` into the write list under `table` when the reply holds it.
void addEntry(json& list, const char* table, json* value) {
  if (!value || value->is_null()) return;
  list.push_back({{"databaseName", table}, {"databaseData", std::move(*value)}});
}

json* member(json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

std::string currentScene(Frame& frame) {
  return frame.platform.scenes.currentSceneName();
}

// Tells the screens about stored private messages, then the main screen about new chat room
// messages, as far as the flags say and the screens are there to hear it.
void dispatch(Frame& frame) {
  if (frame.poll.globalPrivateMessageUpdate == 1 && frame.session.launchRequestCompleted == 1) {
    const std::string current = currentScene(frame);
    if (current == kMainScene) {
      frame.screenSlots.globalMainSceneLoadNewData();
      frame.poll.globalMainSceneLoadNewDataEnable = 0;
    } else if (current == kMessageThreadScene) {
      frame.screenSlots.globalMessageThreadLoadNewData();
    } else if (current == kChatroomListScene) {
      frame.screenSlots.globalChatroomListLoadNewData();
    }
    // The inbox keeps its list current also while another screen shows.
    if (frame.platform.scenes.isLoaded(kMessagingInboxScene))
      frame.screenSlots.globalMessagingInboxLoadNewData();
    if (frame.poll.globalNewPrivateMessage == 1) globalMessageAlert(frame);
    frame.poll.globalPrivateMessageUpdate = 0;
  }
  if (frame.poll.globalMainSceneLoadNewDataEnable == 1 && frame.session.launchRequestCompleted == 1 &&
      currentScene(frame) == kMainScene) {
    frame.screenSlots.globalMainSceneLoadNewData();
    frame.poll.globalMainSceneLoadNewDataEnable = 0;
  }
}

}  // namespace

void enableGlobalPoll(Frame& frame) {
  frame.poll.globalPollEnabled = 1;
  globalPoll(frame);
  frame.poll.globalPollTimer.cancel();
  frame.poll.globalPollTimer =
      frame.platform.loop.every(kGlobalPollPeriod, [&frame](int) { globalPoll(frame); });
}

void disableGlobalPoll(Frame& frame) {
  frame.poll.globalPollEnabled = 0;
  frame.poll.globalPollRequest->cancelAll();
  frame.poll.globalPollTimer.cancel();
}

void globalPoll(Frame& frame) {
  if (frame.poll.globalPollEnabled != 1) return;
  DataRequestSender& requests = *frame.poll.globalPollRequest;
  if (requests.inFlight() > 0) {
    if (frame.platform.loop.nowMs() - frame.poll.globalPollRequestStartTime > globalPollRequestTimeoutLimit)
      requests.cancelAll();
    return;
  }
  const json& gcm = frame.session.globalGCMID;
  if (gcm != 0 && gcm != 1 && frame.session.launchRequestCompleted == 1)
    sendDataRequest(frame, {{"subaction", "updateGCMID"}, {"gcmID", gcm}});

  frame.poll.globalPollRequestStartTime = frame.platform.loop.nowMs();
  requests.sendDataRequest({{"subaction", "dataPoll"},
                            {"lastchatid", frame.poll.lastChatroomID},
                            {"lastimid", frame.poll.lastPrivateMessageID},
                            {"lastUserUpdateID", frame.poll.lastUserUpdateID},
                            {"inboxUserList", inboxUserList(frame)}});
}

void pollListener(Frame& frame, const HttpResponse& response) {
  // The request has left the sender's set already: the next tick sends anew.
  if (frame.poll.globalPollEnabled != 1 || response.networkError) return;
  processPollResponse(frame, response.body);
}

void processPollResponse(Frame& frame, std::string_view body) {
  // The request has ended (a reply handed in from elsewhere ends the one in flight). It is
  // forgotten first, so that a screen told below may start the poll again without its new request
  // being forgotten in its place.
  frame.poll.globalPollRequest->cancelAll();

  std::optional<ServiceReply> decoded = ServiceReply::parse(body);
  if (!decoded) return;
  if (!decoded->ok()) {
    disableGlobalPoll(frame);
    openDirectly(frame, kLoginScene);
    return;
  }
  json& reply = decoded->body;

  std::optional<std::string> room = roomOf(reply);
  if (room != frame.poll.globalCurrentChatroom && frame.session.launchRequestCompleted == 1 &&
      currentScene(frame) == kMainScene) {
    // The main screen joins the new room; the rest of this reply belongs to the old one, and since
    // the cursors stay, the next poll asks for it again.
    frame.poll.globalCurrentChatroom = std::move(room);
    frame.screenSlots.globalMainSceneLoadNewData();
    return;
  }

  frame.poll.globalCurrentChatroom = std::move(room);
  const json& chat = field(reply, "chatroomdata");
  take(frame.poll.chatroomUserCountGlobal, field(chat, "usercount"));
  take(frame.poll.activeUserCountGlobal, field(reply, "activeUserCount"));
  take(frame.poll.onlineFriendsCountGlobal, field(reply, "onlineFriendsCount"));
  // The private message cursor is set before the write, which reads it and then moves it on to
  // the last message it stores. When the write is dropped whole, the cursors go back to where they
  // were, so that the next poll asks for the same rows again instead of skipping them.
  const int64_t privateCursor = frame.poll.lastPrivateMessageID, roomCursor = frame.poll.lastChatroomID,
                userCursor = frame.poll.lastUserUpdateID;
  take(frame.poll.lastPrivateMessageID, field(reply, "lastPrivateMessagePollID"));
  take(frame.poll.lastChatroomID, field(chat, "chatroomsLastID"));
  take(frame.poll.lastUserUpdateID, field(reply, "lastUserUpdateID"));

  json list = json::array();
  addEntry(list, "chatroomUserList", member(reply, "chatroomUserList"));
  addEntry(list, "userData", member(reply, "userData"));
  if (json* roomData = member(reply, "chatroomdata"))
    addEntry(list, "chatroomMessages", member(*roomData, "messages"));
  addEntry(list, "privateMessages", member(reply, "privatemessagedata"));
  addEntry(list, "openChatrooms", member(reply, "openChatrooms"));
  if (!writeDatabase(frame, list, 1)) {
    frame.poll.lastPrivateMessageID = privateCursor;
    frame.poll.lastChatroomID = roomCursor;
    frame.poll.lastUserUpdateID = userCursor;
  }

  dispatch(frame);
}

json inboxUserList(Frame& frame) {
  std::string joined;
  int count = 0;
  int64_t only = 0;
  if (frame.store.globalDB) {
    auto st = frame.store.globalDB->cached(
        "SELECT userid FROM privateMessagesInbox ORDER BY serverid DESC, userid DESC LIMIT " +
        std::to_string(kInboxUserListLimit));
    if (st) {
      auto q = (*st)->query();
      while (true) {
        auto row = q.step();
        if (!row || !*row) break;
        int64_t id = q.int64(0);
        if (count++ > 0) joined += ",";
        joined += std::to_string(id);
        only = id;
      }
    }
  }
  if (count == 1) return only;
  return joined;
}

}  // namespace qv::app
