#include "app/frame/frame.h"

#include <cmath>

#include "app/frame/advertising.h"
#include "app/frame/data_poll.h"
#include "app/frame/envelope.h"
#include "app/frame/memory_to_file.h"
#include "app/frame/report_dialog.h"
#include "platform/display/text_image.h"
#include "platform/system/codecs.h"

namespace qv::app {

namespace {

bool usesRoboto(const std::string& platformName) {
  return platformName == "Win" || platformName == "Android";
}

}  // namespace

Frame::Frame(Platform& p)
    : platform(p),
      look(FontOffset(FontOffset::platformOf(p.host.profile()),
                      [&native = p.native](const std::string& title, const std::string& message) {
                        native.showAlert(title, message, {"OK"});
                      })) {
  const std::string& base = p.settings.serviceBase;
  endpoints.globalDataRequestAddress = base + kDataRequestPath;
  endpoints.globalViewMediaAddress = base + kViewMediaPath;
  endpoints.globalLoginScreenAPI = base + kLoginScreenApiPath;
  endpoints.globalLoginScreenMediaAPI = base + kLoginScreenMediaApiPath;

  session.deviceID = md5Hex(p.device.deviceId());

  // The layout frame, in content coordinates.
  LookState& l = look;
  const ContentArea& area = p.host.contentArea();
  l.screen.left = area.visible.xMin;
  l.screen.top = area.visible.yMin;
  l.screen.right = area.width - l.screen.left;
  l.screen.bottom = area.height - l.screen.top;
  l.statusBarScreenTop = l.screen.top + area.statusBarHeight;
  l.contentTop = l.statusBarScreenTop + kHeaderBarHeight;

  if (usesRoboto(p.device.platformName())) {
    l.fontStandard = kFontRobotoRegular;
    l.fontBold = kFontRobotoBold;
  } else {
    l.fontStandard = kSystemFont;
    l.fontBold = kSystemFontBold;
  }

  l.headerBackgroundColor = Paint::gradient(rgb(50, 128, 194), rgb(20, 98, 164), GradientDir::Down);
  l.headerSelectedButtonBackgroundColor = rgb(119, 197, 225);
  l.contentBackgroundColor = rgb(230, 230, 230);
  l.titleTextFontColor = rgb(245, 245, 245);
  l.titleTextEmbossColor = {rgb(170, 170, 170, 100), rgb(50, 50, 50, 100)};

  registerStandardOffsets(l.textPlacement);

  l.singleCharacterHeight =
      static_cast<int>(std::trunc(measureText(TextLayoutSpec{"A", l.fontStandard, 14}).height));

  poll.globalPollRequest =
      std::make_unique<DataRequestSender>(*this, [this](const HttpResponse& r) { pollListener(*this, r); });
  requests_ = std::make_unique<DataRequestSender>(
      *this, [this](const HttpResponse& r) { backgroundRequestListener(*this, r); });

  // Units that fill in a hook do so here, once they exist.
  hooks.dumpMemoryToFile = [this](int onlyInbox) {
    // Nothing is lost: the service sends the messages again at the next launch.
    if (Status s = app::dumpMemoryToFile(*this, onlyInbox); !s)
      platform.console("local store: this run's messages were not copied to the user's file: " +
                       s.error().message);
  };
  hooks.enableGlobalPoll = [this] { enableGlobalPoll(*this); };
  hooks.disableGlobalPoll = [this] { disableGlobalPoll(*this); };
  advertising = std::make_unique<Advertising>(*this);
  hooks.requestAd = [this] { advertising->requestAd(); };
  hooks.displayAd = [this] { return advertising->displayAd(); };
  hooks.adClick = [this](const std::string& sceneName) { advertising->adClick(sceneName); };
  hooks.closeAdClickView = [this] { advertising->closeAdClickView(); };
}

Frame::~Frame() {
  // Listeners first, so that nothing reaches a half-destroyed frame.
  registrations_.cancelAll();
  advertising.reset();
  disableGlobalPoll(*this);
  requests_.reset();
}

void Frame::sendOutlivingRequest(nlohmann::json request, DataRequestSender::Listener listener) {
  requests_->sendDataRequest(std::move(request), std::move(listener));
}

}  // namespace qv::app
