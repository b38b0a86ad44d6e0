/*
 * Turns typed screen parameter records into flat JSON objects and back. Each read picks its keys
 * out of the object with the params helpers, and the matching write puts the same keys back,
 * leaving out JSON values that are null.
 */
#include "app/screen_params.h"

#include "app/frame/params_io.h"

namespace qv::app {

using nlohmann::json;

namespace {

// Copies the present (non-null) values of `keys` into `out`.
void putValues(json& out, std::initializer_list<std::pair<const char*, const json*>> keys) {
  // The pairs point at the caller's members, which are copied only on their way into `out`. A null
  // adds no key, while an empty text, 0 or false does.
  for (auto [key, value] : keys)
    if (!value->is_null()) out[key] = *value;
}

}  // namespace

ConversationParams ConversationParams::read(const json& p) {
  return {params::at(p, "openedUserID"), params::at(p, "openedUsername"), params::at(p, "onlineStatus"),
          params::at(p, "isIdle"), params::at(p, "profileimageid")};
}

json ConversationParams::write() const {
  json out = json::object();
  putValues(out, {{"openedUserID", &openedUserID},
                  {"openedUsername", &openedUsername},
                  {"onlineStatus", &onlineStatus},
                  {"isIdle", &isIdle},
                  {"profileimageid", &profileimageid}});
  return out;
}

ProfileViewParams ProfileViewParams::read(const json& p) {
  return {params::at(p, "openedUserID"), params::flag(p, "fromThread")};
}

json ProfileViewParams::write() const {
  json out = json::object();
  putValues(out, {{"openedUserID", &openedUserID}});
  // Written only when it is 1; any other value is expressed by leaving the key out.
  if (fromThread == 1) out["fromThread"] = 1;
  return out;
}

UploadManagerParams UploadManagerParams::read(const json& p) {
  UploadManagerParams r;
  // A mode that is not stored as an integer, such as the text "2" or 2.0, leaves the record's
  // default in place.
  if (auto mode = params::at(p, "uploadManagerMode"); mode.is_number_integer())
    r.uploadManagerMode = mode.get<int>();
  // Only mode 2 has a conversation to read; in other modes its keys are ignored and the member
  // stays empty.
  if (r.uploadManagerMode == 2) r.conversation = ConversationParams::read(p);
  return r;
}

json UploadManagerParams::write() const {
  // The conversation's keys and the mode share one flat object, which is why read can hand the
  // whole of p to ConversationParams::read.
  json out = conversation ? conversation->write() : json::object();
  out["uploadManagerMode"] = uploadManagerMode;
  return out;
}

MediaPickResult MediaPickResult::read(const json& p) {
  return {params::at(p, "sendMediaID"), params::at(p, "sendMediaType"),
          params::at(p, "sendMediaRecordingDuration")};
}

json MediaPickResult::write() const {
  json out = json::object();
  putValues(out, {{"sendMediaID", &sendMediaID},
                  {"sendMediaType", &sendMediaType},
                  {"sendMediaRecordingDuration", &sendMediaRecordingDuration}});
  return out;
}

}  // namespace qv::app
