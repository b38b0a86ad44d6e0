#pragma once
// The session: who is signed in on this device and how far the launch has come, with the local
// sign-out that ends it on this device.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace qv::app {

class Frame;

// The signed-in user. Every key is absent (null) until the saved sign-in or the launch reply
// fills it in; `profileimageid` is text ("0" for no image).
struct GlobalUser {
  nlohmann::json userid, token, username, profileimageid;
  nlohmann::json profileMessage, profileSex, profileAge, profileLocation;

  // A user counts as signed in exactly while `userid` is present.
  bool signedIn() const { return !userid.is_null(); }
};

struct SessionState {
  GlobalUser globalUser;
  // The MD5 hex digest of the device's id.
  std::string deviceID;
  // Push registration: the number 0 (no token yet), the token text (not yet acknowledged by the
  // service), or the number 1 (acknowledged).
  nlohmann::json globalGCMID = 0;
  int launchRequestCompleted = 0;
  int alwaysLaunchLoginScreenProcessed = 0;
  int launchedFromNotification = 0;
  int64_t serverTimeDifference = 0;  // seconds, local clock minus the service's
  // Profile location saves sent in this run; only the reply of the latest one is taken.
  uint64_t profileLocationSaves = 0;
};

// Ends the session on this device: stops the poll, resets the cursors and the user, deletes the
// saved sign-in, and the saved login too when the option `saveUsernameAndPassword` is 0.
void localSignOut(Frame& frame);

}  // namespace qv::app
