#pragma once
// The whole client on a host: the platform facilities the program builds around the host (screens,
// transitions, native elements, the Qt HTTP client, device, credentials, notifications), the
// Frame on them and its registered screens. The program's main makes one; so do the end-to-end
// tests, on a headless host pointed at the stand-in service.
#include <memory>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/platform.h"
#include "platform/media/desktop_media.h"

namespace qv::app {

class Runtime {
 public:
  struct Options {
    // Where the device id and the credentials live; empty: the installation's standard places.
    std::string deviceIdFile;
    std::string credentialsDir;
    // False: sounds are asked for but not played (end-to-end tests).
    bool soundOutput = true;
  };
  // `dirs` are the program's directories (the settings' ones applied).
  Runtime(Host& host, const Settings& settings, Directories& dirs, Options options);
  Runtime(Host& host, const Settings& settings, Directories& dirs)
      : Runtime(host, settings, dirs, Options{}) {}
  // Screens and requests go before the frame they were built on, the frame before the rest.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Frame& frame() { return *frame_; }
  Platform& platform() { return *platform_; }
  SceneManager& scenes() { return *scenes_; }
  CredentialsStore& credentials() { return *credentials_; }

 private:
  Handle exitWork_;  // the host's wait for the requests of the exit handler
  std::unique_ptr<Transitions> transitions_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<NativeUI> native_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<CredentialsStore> credentials_;
  std::unique_ptr<QtSoundPlayer> sound_;
  NotificationSource notifications_;
  std::unique_ptr<DesktopMedia> media_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Frame> frame_;
};

}  // namespace qv::app
