#include "app/frame/data_poll.h"

#include <optional>
#include <string>
#include <utility>

#include "app/frame/constants.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "app/frame/store_values.h"
#include "app/frame/write_database.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr int kInboxUserListLimit = 100;

// Takes a counter or cursor from the reply only when it holds a whole number there.
void take(int64_t& target, const json& value) {
  if (auto n = storeInteger(value)) target = *n;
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
  if (frame.globalPrivateMessageUpdate == 1 && frame.launchRequestCompleted == 1) {
    const std::string current = currentScene(frame);
    if (current == kMainScene) {
      callIfSet(frame.globalMainSceneLoadNewData);
      frame.globalMainSceneLoadNewDataEnable = 0;
    } else if (current == kMessageThreadScene) {
      callIfSet(frame.globalMessageThreadLoadNewData);
    } else if (current == kChatroomListScene) {
      callIfSet(frame.globalChatroomListLoadNewData);
    }
    // The inbox keeps its list current also while another screen shows.
    if (frame.platform.scenes.isLoaded(kMessagingInboxScene))
      callIfSet(frame.globalMessagingInboxLoadNewData);
    if (frame.globalNewPrivateMessage == 1) globalMessageAlert(frame);
    frame.globalPrivateMessageUpdate = 0;
  }
  if (frame.globalMainSceneLoadNewDataEnable == 1 && frame.launchRequestCompleted == 1 &&
      currentScene(frame) == kMainScene) {
    callIfSet(frame.globalMainSceneLoadNewData);
    frame.globalMainSceneLoadNewDataEnable = 0;
  }
}

}  // namespace

void enableGlobalPoll(Frame& frame) {
  frame.globalPollEnabled = 1;
  globalPoll(frame);
  frame.globalPollTimer.cancel();
  frame.globalPollTimer = frame.platform.loop.every(kGlobalPollPeriod, [&frame](int) { globalPoll(frame); });
}

void disableGlobalPoll(Frame& frame) {
  frame.globalPollEnabled = 0;
  frame.globalPollRequest.cancel();
  frame.globalPollTimer.cancel();
}

void globalPoll(Frame& frame) {
  if (frame.globalPollEnabled != 1) return;
  if (frame.globalPollRequest) {
    if (frame.platform.loop.nowMs() - frame.globalPollRequestStartTime > globalPollRequestTimeoutLimit)
      frame.globalPollRequest.cancel();
    return;
  }
  const json& gcm = frame.globalGCMID;
  if (gcm != 0 && gcm != 1 && frame.launchRequestCompleted == 1)
    sendDataRequest(frame, {{"subaction", "updateGCMID"}, {"gcmID", gcm}});

  json request = json::object();
  if (!frame.globalUser.userid.is_null()) request["userid"] = frame.globalUser.userid;
  if (!frame.globalUser.token.is_null()) request["token"] = frame.globalUser.token;
  request["action"] = "datarequest";
  request["subaction"] = "dataPoll";
  request["lastchatid"] = frame.lastChatroomID;
  request["lastimid"] = frame.lastPrivateMessageID;
  request["lastUserUpdateID"] = frame.lastUserUpdateID;
  request["inboxUserList"] = inboxUserList(frame);
  frame.globalPollRequestStartTime = frame.platform.loop.nowMs();
  frame.globalPollRequest =
      postEnvelope(frame, request, [&frame](const HttpResponse& response) { pollListener(frame, response); });
}

void pollListener(Frame& frame, const HttpResponse& response) {
  if (frame.globalPollEnabled != 1 || response.networkError) {
    frame.globalPollRequest.release();  // it has ended; the next tick sends anew
    return;
  }
  processPollResponse(frame, response.body);
}

void processPollResponse(Frame& frame, std::string_view body) {
  // The request has ended. It is forgotten first, so that a screen told below may start the poll
  // again without its new request being forgotten in its place.
  frame.globalPollRequest.release();

  std::optional<json> decoded = parseJsonObject(body);
  if (!decoded) return;
  json& reply = *decoded;

  const json& status = field(reply, "status");
  if (!status.is_number() || status != 1) {
    disableGlobalPoll(frame);
    frame.platform.scenes.gotoScene(kLoginScene);
    return;
  }

  std::optional<std::string> room = roomOf(reply);
  if (room != frame.globalCurrentChatroom && frame.launchRequestCompleted == 1 &&
      currentScene(frame) == kMainScene) {
    // The main screen joins the new room; the rest of this reply belongs to the old one, and since
    // the cursors stay, the next poll asks for it again.
    frame.globalCurrentChatroom = std::move(room);
    callIfSet(frame.globalMainSceneLoadNewData);
    return;
  }

  frame.globalCurrentChatroom = std::move(room);
  const json& chat = field(reply, "chatroomdata");
  take(frame.chatroomUserCountGlobal, field(chat, "usercount"));
  take(frame.activeUserCountGlobal, field(reply, "activeUserCount"));
  take(frame.onlineFriendsCountGlobal, field(reply, "onlineFriendsCount"));
  // The private message cursor is set before the write, which reads it and then moves it on to
  // the last message it stores. When the write is dropped whole, the cursors go back to where they
  // were, so that the next poll asks for the same rows again instead of skipping them.
  const int64_t privateCursor = frame.lastPrivateMessageID, roomCursor = frame.lastChatroomID,
                userCursor = frame.lastUserUpdateID;
  take(frame.lastPrivateMessageID, field(reply, "lastPrivateMessagePollID"));
  take(frame.lastChatroomID, field(chat, "chatroomsLastID"));
  take(frame.lastUserUpdateID, field(reply, "lastUserUpdateID"));

  json list = json::array();
  addEntry(list, "chatroomUserList", member(reply, "chatroomUserList"));
  addEntry(list, "userData", member(reply, "userData"));
  if (json* roomData = member(reply, "chatroomdata"))
    addEntry(list, "chatroomMessages", member(*roomData, "messages"));
  addEntry(list, "privateMessages", member(reply, "privatemessagedata"));
  addEntry(list, "openChatrooms", member(reply, "openChatrooms"));
  if (!writeDatabase(frame, list, 1)) {
    frame.lastPrivateMessageID = privateCursor;
    frame.lastChatroomID = roomCursor;
    frame.lastUserUpdateID = userCursor;
  }

  dispatch(frame);
}

json inboxUserList(Frame& frame) {
  std::string joined;
  int count = 0;
  int64_t only = 0;
  if (frame.globalDB) {
    auto st = frame.globalDB->cached(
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
