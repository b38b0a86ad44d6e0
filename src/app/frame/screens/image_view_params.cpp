#include "app/frame/screens/image_view_params.h"

#include "app/frame/params_io.h"

namespace qv::app {

using nlohmann::json;

ImageViewParams ImageViewParams::read(const json& p) {
  return {params::at(p, "imageid"), params::at(p, "ownerUsername")};
}

json ImageViewParams::write() const {
  json out = json::object();
  if (!imageid.is_null()) out["imageid"] = imageid;
  if (!ownerUsername.is_null()) out["ownerUsername"] = ownerUsername;
  return out;
}

}  // namespace qv::app
