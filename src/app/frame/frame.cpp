#include "app/frame/frame.h"

#include <cmath>

#include "app/frame/data_poll.h"
#include "app/frame/envelope.h"
#include "app/frame/memory_to_file.h"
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
      _f(FontOffset::platformOf(p.host.profile()),
         [&native = p.native](const std::string& title, const std::string& message) {
           native.showAlert(title, message, {"OK"});
         }) {
  const std::string& base = p.settings.serviceBase;
  globalDataRequestAddress = base + kDataRequestPath;
  globalViewMediaAddress = base + kViewMediaPath;
  globalLoginScreenAPI = base + kLoginScreenApiPath;
  globalLoginScreenMediaAPI = base + kLoginScreenMediaApiPath;

  deviceID = md5Hex(p.device.deviceId());

  // The layout frame, in content coordinates.
  const ContentArea& area = p.host.contentArea();
  screen.left = area.visible.xMin;
  screen.top = area.visible.yMin;
  screen.right = area.width - screen.left;
  screen.bottom = area.height - screen.top;
  statusBarScreenTop = screen.top + area.statusBarHeight;
  contentTop = statusBarScreenTop + kHeaderBarHeight;

  if (usesRoboto(p.device.platformName())) {
    fontStandard = kFontRobotoRegular;
    fontBold = kFontRobotoBold;
  } else {
    fontStandard = kSystemFont;
    fontBold = kSystemFontBold;
  }

  headerBackgroundColor = Paint::gradient(rgb(50, 128, 194), rgb(20, 98, 164), GradientDir::Down);
  headerSelectedButtonBackgroundColor = rgb(119, 197, 225);
  contentBackgroundColor = rgb(230, 230, 230);
  titleTextFontColor = rgb(245, 245, 245);
  titleTextEmbossColor = {rgb(170, 170, 170, 100), rgb(50, 50, 50, 100)};

  registerStandardOffsets(_f);

  singleCharacterHeight =
      static_cast<int>(std::trunc(measureText(TextLayoutSpec{"A", fontStandard, 14}).height));

  requests_ = std::make_unique<DataRequestSender>(
      *this, [this](const HttpResponse& r) { backgroundRequestListener(*this, r); });

  // Units that fill in a hook do so here, once they exist.
  hooks.dumpMemoryToFile = [this](int onlyInbox) { (void)app::dumpMemoryToFile(*this, onlyInbox); };
  hooks.enableGlobalPoll = [this] { enableGlobalPoll(*this); };
  hooks.disableGlobalPoll = [this] { disableGlobalPoll(*this); };
}

Frame::~Frame() {
  // Listeners first, so that nothing reaches a half-destroyed frame.
  registrations_.cancelAll();
  disableGlobalPoll(*this);
  requests_.reset();
}

}  // namespace qv::app
