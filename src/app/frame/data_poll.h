#pragma once
// The data poll: while a user is signed in and the app is in the foreground, a `dataPoll` request
// every 2000 ms asks the service for everything that changed since the three cursors. Each reply
// is written into the memory database in one transaction, and the showing screen is told through
// its fixed load-new-data call. The same tick reports the push registration token until the
// service acknowledges it.
//
// At most one `dataPoll` request is in flight; a tick that finds one older than
// `globalPollRequestTimeoutLimit` cancels it, and the tick after that sends anew. Failures are
// never shown: the next tick simply asks again.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/frame/envelope.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;

// The poll's state: the three cursors, the counters the replies carry, the flags that tell the
// screens, the room the service has the user in, and the tick and request in flight.
struct PollState {
  int64_t lastChatroomID = 0;
  int64_t lastPrivateMessageID = 0;
  int64_t lastUserUpdateID = 0;
  std::optional<std::string> globalCurrentChatroom;
  int globalNewPrivateMessage = 0;
  int globalPrivateMessageUpdate = 0;
  int globalMainSceneLoadNewDataEnable = 0;
  int64_t chatroomUserCountGlobal = 0;
  int64_t activeUserCountGlobal = 0;
  int64_t onlineFriendsCountGlobal = 0;
  int globalPollEnabled = 0;
  Handle globalPollTimer;  // the repeating tick, or none
  // The dataPoll requests' sender, bound to pollListener by the Frame; at most one in flight.
  std::unique_ptr<DataRequestSender> globalPollRequest;
  int64_t globalPollRequestStartTime = 0;  // when that request was sent, ms of the running clock
};

// Milliseconds between two ticks.
inline constexpr int64_t kGlobalPollPeriod = 2000;

// Starts the poll: runs one tick at once, then one every 2000 ms (a second call leaves one timer).
void enableGlobalPoll(Frame& frame);

// Stops the poll and cancels the request in flight; a reply to it never arrives.
void disableGlobalPoll(Frame& frame);

// One tick: nothing while the poll is stopped; while a request is in flight, only cancels it once
// it is older than the time-out; otherwise sends `updateGCMID` (an unacknowledged token, after the
// launch) and the `dataPoll` request.
void globalPoll(Frame& frame);

// The reply of a `dataPoll` request: ignored while the poll is stopped; a network failure forgets
// the request; anything else goes to processPollResponse.
void pollListener(Frame& frame, const HttpResponse& response);

// Handles one reply body: a refusal stops the poll and opens `login`; a room change reported while
// `mainScene` shows after the launch takes only the room and tells the main screen; otherwise the
// counters and cursors are taken, the lists written (`writeDatabase` from the poll) and the screens
// told. A body that is not a JSON object is ignored. Always forgets the request in flight.
void processPollResponse(Frame& frame, std::string_view body);

// The `inboxUserList` of a `dataPoll` request: the partners of the (at most 100) memory inbox rows
// with the highest `serverid`, highest first, joined by ","; one partner goes as a JSON number,
// none as the empty text.
nlohmann::json inboxUserList(Frame& frame);

}  // namespace qv::app
