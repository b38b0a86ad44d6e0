#pragma once
// One reply of the service, read once into a record. Every listener starts here:
//
//   auto reply = ServiceReply::of(response);
//   if (!reply) return;                       // a network failure, or no JSON object
//   if (!reply->ok()) { displayServerError(frame, "login", reply->failureReason); return; }
//   use(reply->data());                         // or reply->body for the reply's other keys
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"

namespace qv::app {

struct ServiceReply {
  // `status`: only the number 1 is success (a text "1", true or a missing status are not).
  bool success = false;
  // `failureReason` when it is a text, else empty.
  std::string failureReason;
  // The whole reply object.
  nlohmann::json body;

  bool ok() const { return success; }
  // The value under `key` in the reply, or null.
  const nlohmann::json& at(std::string_view key) const;
  // `data`, or null.
  const nlohmann::json& data() const { return at("data"); }

  // Nothing for a network failure or a body that is not one JSON object (both count as no reply).
  static std::optional<ServiceReply> of(const HttpResponse& response);
  static std::optional<ServiceReply> parse(std::string_view body);
  static ServiceReply from(nlohmann::json object);
};

}  // namespace qv::app
