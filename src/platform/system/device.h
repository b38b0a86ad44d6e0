#pragma once
// What the app asks of the device: a stable device id (made once per installation and kept), the
// platform name and device kind of the device profile, whether it runs as the simulator, the
// language code of the locale and the status bar's height.
#include <string>

#include "platform/system/device_profile.h"

namespace qv {

class Device {
 public:
  // `idFile` keeps the device id (made on first use: 32 random hex digits, stored 0600).
  Device(DeviceProfile profile, std::string idFile);

  // The same text for every run of this installation.
  const std::string& deviceId();
  const std::string& platformName() const { return profile_.platformName; }
  const std::string& deviceKind() const { return profile_.deviceKind; }
  bool isSimulator() const { return profile_.deviceKind == "simulator"; }
  // The locale's language ("en" of "en_GB"); "en" when the locale names none.
  std::string languageCode() const;
  // The status bar's height in content points (and in screen pixels).
  float statusBarHeight() const;
  int statusBarHeightPx() const { return profile_.statusBarHeightPx; }
  const DeviceProfile& profile() const { return profile_; }

 private:
  DeviceProfile profile_;
  std::string idFile_;
  std::string id_;
};

}  // namespace qv
