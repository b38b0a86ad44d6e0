// The request envelope as the client posts it: "requestParameters=" followed by the standard Base64
// text (with "+", "/" and "=" as they are, not form-decoded) of one JSON object.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace qv::service {

struct EnvelopeError {
  std::string reason;
};

std::variant<nlohmann::json, EnvelopeError> decodeEnvelope(std::string_view body);

// The envelope of a request object, as the client builds it (tests and tools).
std::string encodeEnvelope(const nlohmann::json& request);

}  // namespace qv::service
