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
};

// The uploads' shared state.
struct UploadState {
  std::optional<double> globalUploadRate;  // bytes per second of the last in-screen upload
};

}  // namespace qv::app
