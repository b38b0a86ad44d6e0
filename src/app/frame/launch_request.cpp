#include "app/frame/launch_request.h"

#include "app/frame/apply_launch_data.h"
#include "app/frame/constants.h"
#include "app/frame/data_poll.h"
#include "app/frame/frame.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/local_store.h"
#include "app/frame/memory_to_file.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/screens/conversation_params.h"
#include "app/frame/screens/login_params.h"

namespace qv::app {

using nlohmann::json;

namespace {

bool isModeName(const json& mode) {
  return mode == kChatroomListScene || mode == kMessagingInboxScene;
}

// A scene that is already loaded is left as it is, and `params` are then ignored.
void prepareInBackground(Frame& frame, const std::string& name, const json& params = nullptr) {
  SceneManager& scenes = frame.platform.scenes;
  if (!scenes.isLoaded(name)) scenes.loadScene(name, params);
}

}  // namespace

LaunchRequest::LaunchRequest(Frame& frame)
    : frame_(frame), requests_(frame, [this](const HttpResponse& r) { launchRequestListener(r); }) {}

LaunchRequest::~LaunchRequest() = default;

void LaunchRequest::sendLaunchRequest(const std::string& launchMode, int launchType) {
  // A waiting retry is dropped first, so it cannot send a second request beside this one.
  retry_.cancel();
  sentMode_ = launchMode;
  sentType_ = launchType;
  json request = {{"subaction", "launchRequest"}, {"launchMode", launchMode}, {"launchType", launchType}};
  if (launchType == 1) {
    showLoadingIndicator(frame_);
    // Must run before the cursor and partner list are read below, since loading sets the cursor. A
    // failure is only logged and the request still goes out.
    if (auto s = loadInboxFromFile(frame_); !s)
      frame_.platform.console("launch: the saved inbox was not loaded: " + s.error().message);
    request["deviceID"] = frame_.session.deviceID;
    request["userVersion"] = globalCurrentVersion;
  }
  // True for one phase of each mode: the inbox mode sends the cursor with type 1, the chat room
  // list mode with type 2.
  bool carriesInbox = (launchType == 1 && launchMode == kMessagingInboxScene) ||
                      (launchType == 2 && launchMode == kChatroomListScene);
  if (carriesInbox) {
    request["lastPrivateMessageID"] = frame_.poll.lastPrivateMessageID;
    request["inboxUserList"] = inboxUserList(frame_);
  }
  requests_.sendDataRequest(std::move(request));
}

void LaunchRequest::launchRequestListener(const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply) {
    retryLater();
    return;
  }
  if (!reply->ok()) {
    const json& code = reply->at("failureCode");
    if (code.is_number() && code == 1)
      openDirectly(frame_, kLoginScene, LoginParams{.wrongVersion = 1});
    else
      openDirectly(frame_, kLoginScene);
    return;
  }
  // The data is applied before the type is looked at, so it is in place when the screens open.
  applyLaunchData(frame_, reply->data());
  const json& type = reply->at("launchType");
  // The type went out as a number but is compared as text: a reply with the number 1, or any other
  // value, starts no further step.
  if (type == "1") {
    const json& mode = reply->at("launchMode");
    firstPhaseAnswered(isModeName(mode) ? mode.get<std::string>() : sentMode_);
  } else if (type == "2") {
    secondPhaseAnswered();
  }
}

void LaunchRequest::firstPhaseAnswered(const std::string& mode) {
  sendLaunchRequest(mode, 2);
  hideLoadingIndicator(frame_);
  json params = {{"launchScene", 1}};
  if (mode == kMessagingInboxScene) {
    sceneOpenSilent(frame_, kChatroomListScene);
    sceneOpen(frame_, kMessagingInboxScene, params, {.instant = true});
  } else {
    sceneOpen(frame_, kChatroomListScene, params, {.instant = true});
  }
}

void LaunchRequest::secondPhaseAnswered() {
  Frame& frame = frame_;
  if (auto s = dumpMemoryToFile(frame, 1); !s)
    frame.platform.console("launch: the inbox was not copied to the user's file: " + s.error().message);
  // The count reads the file, so it follows the copy into it. A failure of either is logged and
  // the start-up goes on.
  if (auto s = countFileUnread(frame); !s)
    frame.platform.console("launch: the user's file was not counted: " + s.error().message);
  frame.hooks.requestAd();
  frame.session.launchRequestCompleted = 1;
  prepareInBackground(frame, kMessagingInboxScene);
  prepareInBackground(frame, kMessageThreadScene, ConversationParams{1, 1, 1, 1, 0}.write());
  frame.hooks.enableGlobalPoll();
  hideCustomLoadingIndicator(frame);
  // This object belongs to the launch screen, which goes on the next turn of the loop.
  frame.platform.scenes.removeScene(kLaunchScene);
}

// The retry rebuilds the phase from the start, so a repeated type 1 loads the inbox again and
// reads the cursor anew.
void LaunchRequest::retryLater() {
  frame_.platform.console("launch: phase " + std::to_string(sentType_) + " got no reply; asking again in " +
                          std::to_string(kLaunchRetryDelayMs / 1000) + " s");
  std::string mode = sentMode_;
  int type = sentType_;
  retry_ =
      frame_.platform.loop.after(kLaunchRetryDelayMs, [this, mode, type] { sendLaunchRequest(mode, type); });
}

}  // namespace qv::app
