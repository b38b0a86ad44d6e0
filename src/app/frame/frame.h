#pragma once
// The frame: the process-wide state of the client, owned by the program (tests make a fresh one).
// Screens read it and write the parts that belong to them; the frame's own functions (options,
// envelope, navigation, system events, start-up) take it by reference.
//
// Values that come from the service keep their JSON type (nlohmann::json, null = absent). Flags
// are the numbers 0 and 1, as everywhere else in the client.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/constants.h"
#include "app/frame/font_offset.h"
#include "app/frame/image_queue.h"
#include "app/frame/local_database.h"
#include "app/frame/platform.h"
#include "platform/display/types.h"
#include "platform/loop/handle.h"

namespace qv::app {

class DataRequestSender;

// The signed-in user. Every key is absent (null) until the saved sign-in or the launch reply
// fills it in; `profileimageid` is text ("0" for no image).
struct GlobalUser {
  nlohmann::json userid, token, username, profileimageid;
  nlohmann::json profileMessage, profileSex, profileAge, profileLocation;

  // A user counts as signed in exactly while `userid` is present.
  bool signedIn() const { return !userid.is_null(); }
};

// The visible screen in content coordinates: `left`/`top` are 0, or negative where the
// letterboxing leaves bars; `right`/`bottom` are the content size minus them.
struct ScreenFrame {
  float left = 0, top = 0, right = 320, bottom = 480;
};

struct EmbossColor {
  Color highlight, shadow;
};

// One step of the back history.
struct HistoryEntry {
  std::string sceneName;
  nlohmann::json parameters;  // null when the screen was opened without parameters
};

class Frame {
 public:
  // Gives every piece of state its start value: the defaults below, the layout frame, the fonts
  // and colours, `deviceID` and `singleCharacterHeight`. Reads no file and registers nothing
  // (see startApp).
  explicit Frame(Platform& platform);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  Platform& platform;

  // --- endpoints: the service's base address (a setting) followed by the fixed paths
  std::string globalDataRequestAddress;
  std::string globalViewMediaAddress;
  std::string globalLoginScreenAPI;
  std::string globalLoginScreenMediaAPI;

  // --- shared state, with its value at start
  GlobalUser globalUser;
  // The options record: absent keys stay absent; only the number 1 means on (see optionOn).
  nlohmann::json globalOptions = nlohmann::json::object();
  nlohmann::json globalTheme;  // null until the launch screen loads the theme
  // The MD5 hex digest of the device's id.
  std::string deviceID;

  int64_t lastChatroomID = 0;
  int64_t lastPrivateMessageID = 0;
  int64_t lastUserUpdateID = 0;
  int launchRequestCompleted = 0;
  int alwaysLaunchLoginScreenProcessed = 0;
  std::optional<std::string> globalCurrentChatroom;
  int globalNewPrivateMessage = 0;
  int globalPrivateMessageUpdate = 0;
  int globalMainSceneLoadNewDataEnable = 0;
  int64_t fileUnreadCount = 0;
  int64_t serverTimeDifference = 0;  // seconds, local clock minus the service's
  int64_t chatroomUserCountGlobal = 0;
  int64_t activeUserCountGlobal = 0;
  int64_t onlineFriendsCountGlobal = 0;
  int globalLiveAdsEnabled = 0;
  double chatroomShowAdAfter = 100;
  double privateMessagesShowAdAfter = 100;
  double privateMessagesOpenThreadWorthMessages = 1;
  double chatroomMessageAdCount = 0;
  double privateMessagesAdCounter = 0;
  std::vector<int64_t> messagesLoadedIntoMemory;
  std::optional<double> globalUploadRate;  // bytes per second of the last in-screen upload
  std::optional<double> keyboardHeight;
  // The text field that holds the keyboard focus: a screen sets it when it gives a field the focus
  // and clears it when it takes the focus away; resuming the app gives the focus back to it.
  TextField* keyboardFocusedObject = nullptr;
  // Push registration: the number 0 (no token yet), the token text (not yet acknowledged by the
  // service), or the number 1 (acknowledged).
  nlohmann::json globalGCMID = 0;
  // The showing screen's back action, or empty.
  std::function<void()> globalBackKeyFunction;
  int launchedFromNotification = 0;
  int singleCharacterHeight = 0;
  nlohmann::json mmData = nlohmann::json::object();  // advertisement targeting data
  int advertismentShowing = 0;
  std::optional<std::string> userAgent;

  // --- the store (local_schema.h, write_database.h, memory_to_file.h, local_store.h): this run's
  // memory database and the user's database file, absent until the launch opens them, and the
  // file's full path.
  std::optional<LocalDatabase> globalDB, globalFileDB;
  std::string globalFileDBPath;

  // --- the data poll (data_poll.h)
  int globalPollEnabled = 0;
  Handle globalPollTimer;    // the repeating tick, or none
  Handle globalPollRequest;  // the dataPoll request in flight, or none
  int64_t globalPollRequestStartTime = 0;  // when that request was sent, ms of the running clock

  // --- the picture download queue (image_queue.h)
  ImageDownloadState imageDownloadState;

  // --- the frame's overlays in the stage's overlay layer, each absent while not shown
  // The boxed loading indicator (loading_indicator.h): the box group and its dimming overlay.
  GroupPtr loadingIndicatorContainer;
  std::shared_ptr<Rect> loadingIndicatorBackgroundOverlay;

  // --- layout frame
  ScreenFrame screen;
  float statusBarScreenTop = 0;
  float contentTop = 0;

  // --- text placement by the glyph box, with the standard offsets registered
  FontOffset _f;

  // --- fonts, by the platform's name
  std::string fontStandard;
  std::string fontBold;

  // --- shared colours
  Paint headerBackgroundColor;
  Color headerSelectedButtonBackgroundColor;
  Color contentBackgroundColor;
  Color titleTextFontColor;
  EmbossColor titleTextEmbossColor;

  // --- navigation (see navigation.h); oldest first, the last entry is the top
  std::vector<HistoryEntry> sceneHistory;

  // --- the fixed calls into screens: a screen sets its own while it is loaded and clears it
  std::function<void()> globalMainSceneLoadNewData;
  std::function<void()> globalMessageThreadLoadNewData;
  std::function<void()> globalChatroomListLoadNewData;
  std::function<void()> globalMessagingInboxLoadNewData;
  std::function<void()> globalMainScreenStopAudioRecorder;
  std::function<void()> globalMessageThreadStopAudioRecorder;
  std::function<void(const nlohmann::json& reply)> globalUploadsManagerUploadComplete;

  // --- calls into units that fill them in (the poll, the store); until then they do nothing
  struct Hooks {
    std::function<void()> enableGlobalPoll = [] {};
    std::function<void()> disableGlobalPoll = [] {};
    // `onlyInbox` 1 copies the inbox rows only; 0 copies messages and inbox rows.
    std::function<void(int onlyInbox)> dumpMemoryToFile = [](int) {};
    // Asks the ad network for an advertisement (when the launch completes).
    std::function<void()> requestAd = [] {};
  } hooks;

  // The frame's own request sender, bound to backgroundRequestListener.
  DataRequestSender& requests() { return *requests_; }

  // The listeners registered at start; destroying them unregisters them.
  HandleBag& registrations() { return registrations_; }

 private:
  std::unique_ptr<DataRequestSender> requests_;
  HandleBag registrations_;
};

// Calls a screen callback when one is set (a copy runs, so it may clear itself).
inline void callIfSet(const std::function<void()>& fn) {
  if (auto f = fn) f();
}

}  // namespace qv::app
