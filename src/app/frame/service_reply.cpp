#include "app/frame/service_reply.h"

#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

const json& ServiceReply::at(std::string_view key) const {
  static const json none;
  auto it = body.find(key);
  return it == body.end() ? none : *it;
}

ServiceReply ServiceReply::from(json object) {
  ServiceReply r;
  r.body = std::move(object);
  const json& status = r.at("status");
  r.success = status.is_number() && status == 1;
  if (const json& reason = r.at("failureReason"); reason.is_string())
    r.failureReason = reason.get<std::string>();
  return r;
}

std::optional<ServiceReply> ServiceReply::parse(std::string_view body) {
  auto object = parseJsonObject(body);
  if (!object) return std::nullopt;
  return from(std::move(*object));
}

std::optional<ServiceReply> ServiceReply::of(const HttpResponse& response) {
  if (response.networkError) return std::nullopt;
  return parse(response.body);
}

}  // namespace qv::app
