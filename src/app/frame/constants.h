#pragma once
// The client's compiled-in constants and the fixed paths of the service's endpoints (the service
// host itself is a setting; see Frame's endpoint addresses).
#include <cstdint>

namespace qv::app {

// The app's version, sent as `userVersion` by the first launch phase.
inline constexpr int globalCurrentVersion = 112;
// Part of the user's database file name.
inline constexpr int globalDatabaseVersion = 2;
// Sent as `deviceType` in every request envelope.
inline constexpr int globalDeviceType = 3;
// Milliseconds of a screen slide.
inline constexpr int64_t globalTransitionTime = 200;
// Milliseconds after which a poll request in flight is cancelled.
inline constexpr int64_t globalPollRequestTimeoutLimit = 10000;

// Paths of the four endpoints on the service host.
inline constexpr const char* kDataRequestPath = "/api/api105.php";
inline constexpr const char* kViewMediaPath = "/api/viewMedia104.php";
inline constexpr const char* kLoginScreenApiPath = "/api/api103_loginScreen.php";
inline constexpr const char* kLoginScreenMediaApiPath = "/api/api101_loginScreenimage.php";

// Files of the documents directory that the frame keeps.
inline constexpr const char* kOptionsFile = "globalOptions_104.json";
inline constexpr const char* kKeyboardHeightFile = "keyboardHeight.json";

// Screen names the frame itself refers to.
inline constexpr const char* kLaunchScene = "launch";
inline constexpr const char* kLoginScene = "login";
inline constexpr const char* kMainScene = "mainScene";
inline constexpr const char* kMessageThreadScene = "messageThread";
inline constexpr const char* kMessagingInboxScene = "messagingInbox";
inline constexpr const char* kChatroomListScene = "chatroomList";
inline constexpr const char* kFullScreenImageScene = "fullScreenImage";
inline constexpr const char* kSettingsScene = "settings";
inline constexpr const char* kDebugSettingsScene = "debugSettings";
inline constexpr const char* kColorSettingsScene = "colorSettings";
inline constexpr const char* kColorPickerScene = "colorPicker";
inline constexpr const char* kViewProfileScene = "viewProfile";
inline constexpr const char* kUserListScene = "userList";
inline constexpr const char* kUserSearchScene = "userSearch";
inline constexpr const char* kUploadsManagerScene = "uploadsManager";
inline constexpr const char* kProfileManagerScene = "profileManager";

// Height of the header bar under the status bar.
inline constexpr float kHeaderBarHeight = 40;
// Height of every segmented control (tabs and choice rows).
inline constexpr float kSegmentedControlHeight = 30;

}  // namespace qv::app
