#pragma once
// The launch request of a restored user, in two phases. Phase 1 asks for what the first screen
// needs; its reply opens that screen (the chat room list, or the inbox with the chat room list laid
// under it in the back history) and sends phase 2. The reply to phase 2 finishes the start-up:
// the inbox rows are copied to the user's file, the file's unread messages counted, an ad
// requested, `launchRequestCompleted` set, the inbox and conversation screens prepared in the
// background, the data poll started and the launch screen removed.
//
// Launch modes: "chatroomList" and "messagingInbox". The private message cursor and the inbox
// partners (`lastPrivateMessageID`, `inboxUserList`) go with phase 1 in the inbox mode and with
// phase 2 in the chat room list mode.
//
// A refusal opens the sign-in screen (its update-required page for `failureCode` 1). A phase that
// fails on the network, or whose reply is not a JSON object, changes nothing on screen and is sent
// again after kLaunchRetryDelayMs, until it is answered; the launch screen owns the request and the
// retry, so removing it ends both.
#include <cstdint>
#include <string>

#include "app/frame/envelope.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;

// Milliseconds before a phase that got no usable reply is sent again.
inline constexpr int64_t kLaunchRetryDelayMs = 5000;

class LaunchRequest {
 public:
  explicit LaunchRequest(Frame& frame);
  ~LaunchRequest();
  LaunchRequest(const LaunchRequest&) = delete;
  LaunchRequest& operator=(const LaunchRequest&) = delete;

  // Builds and posts phase `launchType` (1 or 2) of `launchMode`. Phase 1 also switches the
  // activity indicator on, copies the file's newest inbox rows into memory (which sets the private
  // message cursor) and adds `deviceID` and `userVersion`.
  void sendLaunchRequest(const std::string& launchMode, int launchType);

  // Handles the reply to the phase in flight (both phases, refusals and failures).
  void launchRequestListener(const HttpResponse& response);

  // Whether a phase waits for its reply or its retry.
  bool pending() const { return requests_.inFlight() > 0 || retry_.active(); }

 private:
  void firstPhaseAnswered(const std::string& replyMode);
  void secondPhaseAnswered();
  void retryLater();

  Frame& frame_;
  DataRequestSender requests_;
  Handle retry_;
  // The phase last sent: a retry sends it again, and a phase-1 reply naming neither mode keeps it.
  std::string sentMode_;
  int sentType_ = 0;
};

}  // namespace qv::app
