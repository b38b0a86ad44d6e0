#pragma once
// The frame: the process-wide state of the client, owned by the program (tests make a fresh one).
// Its state is grouped in records declared beside the code that owns them; a screen includes the
// headers of what it uses. The frame's own functions (options, envelope, navigation, system
// events, start-up) take it by reference.
//
// Values that come from the service keep their JSON type (nlohmann::json, null = absent). Flags
// are the numbers 0 and 1, as everywhere else in the client.
#include <functional>
#include <memory>
#include <string>

#include "app/frame/ad_state.h"
#include "app/frame/constants.h"
#include "app/frame/data_poll.h"
#include "app/frame/envelope.h"
#include "app/frame/image_queue.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/local_database.h"
#include "app/frame/look.h"
#include "app/frame/navigation.h"
#include "app/frame/options.h"
#include "app/frame/platform.h"
#include "app/frame/screen_slots.h"
#include "app/frame/session.h"
#include "app/frame/upload_media.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Advertising;
class DataRequestSender;
class ReportDialog;

class Frame {
 public:
  // Gives every piece of state its start value: the defaults of the records, the layout frame,
  // the fonts and colours, `deviceID` and `singleCharacterHeight`. Reads no file and registers
  // nothing (see startApp).
  explicit Frame(Platform& platform);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  Platform& platform;

  Endpoints endpoints;                     // envelope.h
  SessionState session;                    // session.h
  OptionsState options;                    // options.h
  KeyboardState keyboard;                  // options.h
  LookState look;                          // look.h
  PollState poll;                          // data_poll.h
  StoreState store;                        // local_database.h
  ImageDownloadState imageDownloadState;   // image_queue.h
  LoadingIndicatorState loadingIndicator;  // loading_indicator.h
  AdState ads;                             // ad_state.h
  UploadState uploads;                     // upload_media.h
  NavigationState navigation;              // navigation.h
  ScreenSlots screenSlots;                 // screen_slots.h
  // The open report dialog in the overlay layer, or null (report_dialog.h).
  std::unique_ptr<ReportDialog> reportDialog;
  // A user search waits for its answer: it outlives the search screen, whose answer still opens
  // the user grid after the screen has gone (people/user_search_request.h).
  bool userSearchInFlight = false;
  // The current advertisement and the browser user agent (advertising.h); fills the ad hooks.
  std::unique_ptr<Advertising> advertising;

  // --- calls into units that fill them in (the poll, the store); until then they do nothing
  struct Hooks {
    std::function<void()> enableGlobalPoll = [] {};
    std::function<void()> disableGlobalPoll = [] {};
    // `onlyInbox` 1 copies the inbox rows only; 0 copies messages and inbox rows.
    std::function<void(int onlyInbox)> dumpMemoryToFile = [](int) {};
    // Asks the ad network for an advertisement (when the launch completes).
    std::function<void()> requestAd = [] {};
    // Shows the advertisement that is ready, if any, and reports it; until the advertising unit
    // fills it in there is never one.
    std::function<DisplayAdResult()> displayAd = [] { return DisplayAdResult{}; };
    // Slides the advertisement's click-through view out (while `advertismentShowing` is 1).
    std::function<void()> closeAdClickView = [] {};
    // The tap on a shown advertisement, with the name of the screen that shows it.
    std::function<void(const std::string& sceneName)> adClick = [](const std::string&) {};
  } hooks;

  // The frame's own request sender, bound to backgroundRequestListener.
  DataRequestSender& requests() { return *requests_; }
  // Sends a data request whose answer must outlive the screen that sends it (a screen's own sender
  // goes with the screen): it rides on the frame's sender, and its answer goes to `listener`
  // (backgroundRequestListener when none is given) for as long as the frame lives.
  void sendOutlivingRequest(nlohmann::json request, DataRequestSender::Listener listener = nullptr);

  // The listeners registered at start; destroying them unregisters them.
  HandleBag& registrations() { return registrations_; }

 private:
  std::unique_ptr<DataRequestSender> requests_;
  HandleBag registrations_;
};

}  // namespace qv::app
