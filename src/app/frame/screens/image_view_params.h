#pragma once
// The parameter record of the full-screen viewer `fullScreenImage`: `imageid`, the media id of
// the picture as text ("0" for none), and `ownerUsername`, the picture owner's name. Values keep
// the JSON type their opener passed; the viewer reads a number as its digits.
#include <nlohmann/json.hpp>

namespace qv::app {

struct ImageViewParams {
  nlohmann::json imageid, ownerUsername;
  static ImageViewParams read(const nlohmann::json& p);
  nlohmann::json write() const;
};

}  // namespace qv::app
