#pragma once
// The program's settings, taken from a settings file (JSON), then the environment (QV_*), then
// command-line flags, each later source overriding the earlier. The service's base address has no
// built-in value.
//
//   key in the file   environment        flag
//   service           QV_SERVICE         --service URL       base address (https://, or http:// on loopback)
//   adHost            QV_AD_HOST         --ad-host HOST      the advertisement network's host
//   packageId         QV_PACKAGE_ID      --package-id ID     the app store package identifier
//   deviceProfile     QV_DEVICE_PROFILE  --device-profile N  "android", "ios" or "simulator"
//   windowScale       QV_WINDOW_SCALE    --window-scale X    window pixels per screen pixel (> 0)
//   keyboardHeight    QV_KEYBOARD_HEIGHT --keyboard-height H the on-screen keyboard in content points
//                                                            (the device profile's when not set)
//   documentsDir      QV_DOCUMENTS_DIR   --documents-dir D
//   cachesDir         QV_CACHES_DIR      --caches-dir D
//   resourcesDir      QV_RESOURCES_DIR   --resources-dir D
//   requestTimeout    QV_REQUEST_TIMEOUT --request-timeout S seconds without a byte moving before a
//                                                            request fails (30; a request's own
//                                                            time-out, the poll's, is kept)
//   requestDeadline   QV_REQUEST_DEADLINE --request-deadline S seconds after which a service request
//                                                            fails however its bytes move (60; at
//                                                            least requestTimeout)
//   maxReplyBytes     QV_MAX_REPLY_BYTES --max-reply-bytes N the largest reply body kept in memory
//                                                            (8 MiB)
//   maxDownloadBytes  QV_MAX_DOWNLOAD_BYTES --max-download-bytes N  the largest download (25 MiB)
//   audioSource       QV_AUDIO_SOURCE    --audio-source S    "device" (the microphone) or "test" (a tone)
//   cameraSource      QV_CAMERA_SOURCE   --camera-source S   "device" (the camera) or "test" (a pattern)
//   developerScreen   QV_DEVELOPER_SCREEN --developer-screen N a developer screen the app opens
//                                                            after the start (the app checks N)
//
// The file is QV_SETTINGS_FILE or --settings FILE, else "settings.json" in the XDG config
// directory's "quorvine" folder (a missing default file is no error). Flags take "--name value" or
// "--name=value"; flags of others (--headless ...) are passed through in `rest`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/system/directories.h"
#include "platform/system/result.h"

namespace qv {

struct Settings {
  std::string serviceBase;  // checked, without a trailing "/"; empty when none was given
  std::string adHost;
  std::string packageId;
  std::string developerScreen;
  std::string deviceProfile = "android";
  double windowScale = 1.0;
  std::optional<double> keyboardHeight;
  // What the recorder and the camera capture: "device", or "test" (a tone, a test pattern).
  std::string audioSource = "device", cameraSource = "device";
  // Empty: the defaults. resourcesDir is the directory that holds the "assets" folder.
  std::string documentsDir, cachesDir, resourcesDir;
  HttpLimits httpLimits;          // the time-out and sizes above; the non-200 prefix is fixed
  std::vector<std::string> rest;  // command-line arguments not read here
};

struct SettingsSources {
  std::vector<std::string> args;  // without the program name
  // Looks up an environment variable (the process environment when empty).
  std::function<std::optional<std::string>(const std::string&)> env;
  // The settings file; empty: QV_SETTINGS_FILE, --settings, or the default path.
  std::string file;
};

// Reads the three sources; fails with a message naming the setting when a value is invalid or the
// named settings file cannot be read.
Result<Settings> loadSettings(const SettingsSources& sources);
// The same from main's arguments and the process environment.
Result<Settings> loadSettings(int argc, char** argv);

// One line per settings flag (its value, what it sets, its environment variable), and --settings:
// the settings' part of the program's --help.
std::string settingsUsage();

// Points `dirs` at the settings' data directories (those that are set).
void applyDirectories(const Settings& settings, Directories& dirs);

}  // namespace qv
