/*
 * Turns a request body into a JSON object and back. Decoding checks the prefix, then the Base64
 * text, then the JSON, and the first step that fails returns its own reason instead of throwing.
 */
#include "service/envelope.h"

#include <QByteArray>

namespace qv::service {

namespace {
constexpr std::string_view kPrefix = "requestParameters=";
}

std::variant<nlohmann::json, EnvelopeError> decodeEnvelope(std::string_view body) {
  if (body.substr(0, kPrefix.size()) != kPrefix)
    return EnvelopeError{"The request is not in the expected form."};
  std::string_view encoded = body.substr(kPrefix.size());
  if (encoded.empty()) return EnvelopeError{"The request is empty."};
  // Without the abort flag Qt skips characters outside the Base64 alphabet, and a damaged text
  // would still yield bytes.
  auto decoded =
      QByteArray::fromBase64Encoding(QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size())),
                                     QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
    return EnvelopeError{"The request could not be decoded."};
  // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value for
  // the test below.
  nlohmann::json request =
      nlohmann::json::parse(decoded.decoded.begin(), decoded.decoded.end(), nullptr, false);
  if (request.is_discarded() || !request.is_object())
    return EnvelopeError{"The request does not hold a JSON object."};
  return request;
}

std::string encodeEnvelope(const nlohmann::json& request) {
  QByteArray json = QByteArray::fromStdString(request.dump());
  return std::string(kPrefix) + json.toBase64().toStdString();
}

}  // namespace qv::service
