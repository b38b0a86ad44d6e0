#include "app/runtime.h"

#include "app/screens.h"
#include "platform/net/qt_http_client.h"
#include "platform/system/console.h"

namespace qv::app {

Runtime::Runtime(Host& host, const Settings& settings, Directories& dirs, Options options) {
  auto console = [](const std::string& line) { consoleLine(line); };
  transitions_ = std::make_unique<Transitions>(host.loop());
  scenes_ = std::make_unique<SceneManager>(host.stage(), host.loop(), *transitions_, console);
  native_ = std::make_unique<NativeUI>(host.stage(), host.loop(), host.profile().keyboardHeight);
  auto http = std::make_unique<QtHttpClient>(console, settings.httpLimits);
  // A close waits (a little) for the requests the exit handler sends.
  exitWork_ = host.setExitWork(
      [http = http.get()] { return [http, mark = http->mark()] { return http->inFlightSince(mark) > 0; }; });
  http_ = std::move(http);
  device_ = std::make_unique<Device>(host.profile(), options.deviceIdFile.empty()
                                                         ? dirs.pathFor("deviceId.txt", BaseDir::Documents)
                                                         : options.deviceIdFile);
  credentials_ = std::make_unique<CredentialsStore>(options.credentialsDir.empty()
                                                        ? CredentialsStore::standard(dirs)
                                                        : CredentialsStore(options.credentialsDir));
  credentials_->tighten();
  sound_ = std::make_unique<QtSoundPlayer>();
  sound_->setOutputEnabled(options.soundOutput);
  media_ = std::make_unique<DesktopMedia>(host, settings, dirs.pathFor("captures", BaseDir::Caches));
  platform_.reset(new Platform{host, host.loop(), host.stage(), *transitions_, *scenes_, *native_, *http_,
                               settings, *device_, *credentials_, dirs, notifications_, *sound_,
                               host.vibrator(), host.webViews(), console, media_->clips(), media_->video(),
                               media_->recorders(), media_->camera(), media_->photos()});
  frame_ = std::make_unique<Frame>(*platform_);
  registerScreens(*frame_);
}

Runtime::~Runtime() {
  // Goes first, because the exit work holds a raw pointer to the HTTP client that is reset below.
  exitWork_.cancel();
  scenes_.reset();
  http_.reset();
  frame_.reset();
  media_.reset();
  native_.reset();
  transitions_.reset();
}

}  // namespace qv::app
