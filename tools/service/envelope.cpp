#include "service/envelope.h"

#include <QByteArray>

#include "platform/system/json.h"

namespace qv::service {

namespace {
constexpr std::string_view kPrefix = "requestParameters=";
}

std::variant<nlohmann::json, EnvelopeError> decodeEnvelope(std::string_view body) {
  if (body.substr(0, kPrefix.size()) != kPrefix)
    return EnvelopeError{"The request is not in the expected form."};
  std::string_view encoded = body.substr(kPrefix.size());
  if (encoded.empty()) return EnvelopeError{"The request is empty."};
  auto decoded =
      QByteArray::fromBase64Encoding(QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size())),
                                     QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
    return EnvelopeError{"The request could not be decoded."};
  // No deeper nesting than the client itself accepts: the parse stops at the first level beyond.
  bool tooDeep = false;
  nlohmann::json::parser_callback_t depthGuard = [&tooDeep](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json&) {
    using Event = nlohmann::json::parse_event_t;
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth)
      tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json request =
      nlohmann::json::parse(decoded.decoded.begin(), decoded.decoded.end(), depthGuard, false);
  if (tooDeep || request.is_discarded() || !request.is_object())
    return EnvelopeError{"The request does not hold a JSON object."};
  return request;
}

std::string encodeEnvelope(const nlohmann::json& request) {
  QByteArray json = QByteArray::fromStdString(request.dump());
  return std::string(kPrefix) + json.toBase64().toStdString();
}

}  // namespace qv::service
