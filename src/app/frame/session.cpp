#include "app/frame/session.h"

#include "app/frame/frame.h"
#include "app/frame/saved_login.h"

namespace qv::app {

namespace {

bool optionIsZero(const Frame& frame, const char* key) {
  const auto& options = frame.options.globalOptions;
  auto it = options.find(key);
  return it != options.end() && it->is_number() && *it == 0;
}

}  // namespace

void localSignOut(Frame& frame) {
  frame.session.alwaysLaunchLoginScreenProcessed = 0;
  frame.hooks.disableGlobalPoll();
  frame.poll.lastChatroomID = 0;
  frame.poll.lastPrivateMessageID = 0;
  frame.session.globalUser = GlobalUser{};
  CredentialsStore& store = frame.platform.credentials;
  deleteSavedSignIn(store);
  if (optionIsZero(frame, "saveUsernameAndPassword")) deleteSavedLogin(store);
}

}  // namespace qv::app
