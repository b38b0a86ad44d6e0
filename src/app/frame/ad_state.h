#pragma once
// The advertisement state the launch reply sets and the lists count against.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::app {

struct AdState {
  int globalLiveAdsEnabled = 0;
  double chatroomShowAdAfter = 100;
  double privateMessagesShowAdAfter = 100;
  double privateMessagesOpenThreadWorthMessages = 1;
  double chatroomMessageAdCount = 0;
  double privateMessagesAdCounter = 0;
  nlohmann::json mmData = nlohmann::json::object();  // advertisement targeting data
  int advertismentShowing = 0;
  std::optional<std::string> userAgent;

  // The current ad (advertising.h): ready once the service has answered `checkAd` for the first
  // one; its image file in the caches directory and its link (both already the next ad's while
  // that one is being registered); its size at the screen's width and the service's id of it.
  int adReady = 0;
  std::string adImageFile;
  std::string adClickURL;
  float adWidth = 0, adHeight = 0;
  nlohmann::json adID;
};

// What `displayAd` reports: `status` 1 when an advertisement is ready, with its image file (in
// the caches directory) and the size it is shown at.
struct DisplayAdResult {
  int status = 0;
  std::string filename;
  float height = 0;
  float width = 0;
};

}  // namespace qv::app
