#include "service/envelope.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/system/json.h"

namespace qv::service {
namespace {

std::string base64(const std::string& text) {
  return QByteArray::fromStdString(text).toBase64().toStdString();
}

TEST(EnvelopeTest, DecodesBase64WithPlusAndSlashAsTheClientSendsThem) {
  // This text encodes to Base64 holding "/" and "+": the body must not be form-decoded.
  nlohmann::json request = {{"action", "login"}, {"username", "?>?>?>~~~"}};
  std::string body = "requestParameters=" + base64(request.dump());
  ASSERT_NE(body.find('+'), std::string::npos);
  ASSERT_NE(body.find('/'), std::string::npos);

  auto decoded = decodeEnvelope(body);
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(decoded)) << std::get<EnvelopeError>(decoded).reason;
  EXPECT_EQ(std::get<nlohmann::json>(decoded), request);
}

TEST(EnvelopeTest, RefusesWhatIsNotAnEnvelopeOfAnObject) {
  // Two cases hold sound JSON that is not an object, an array and a string. The last cuts the 12
  // characters that encode {"a":"b"} to 10, then adds a space and a second encoding.
  const std::string cases[] = {
      "",
      "requestParameters=",
      "parameters=" + base64("{}"),
      "requestParameters=" + base64("{}") + "%3D",
      "requestParameters=!!!!",
      "requestParameters=" + base64("[1, 2]"),
      "requestParameters=" + base64("\"text\""),
      "requestParameters=" + base64("{\"action\": "),
      "requestParameters=" + base64("{\"a\":\"b\"}").substr(0, 10) + " " + base64("{}"),
  };
  for (const std::string& body : cases) {
    auto decoded = decodeEnvelope(body);
    ASSERT_TRUE(std::holds_alternative<EnvelopeError>(decoded)) << body;
    EXPECT_FALSE(std::get<EnvelopeError>(decoded).reason.empty());
  }
}

// The client decodes nothing nested deeper than kMaxJsonDepth; neither does the service, and it
// refuses such a request as it refuses any that is not JSON.
TEST(EnvelopeTest, RefusesNestingDeeperThanTheClientsLimit) {
  auto nested = [](int levels) {  // an object holding arrays, `levels` deep in all
    return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  auto deepest = decodeEnvelope("requestParameters=" + base64(nested(kMaxJsonDepth)));
  EXPECT_TRUE(std::holds_alternative<nlohmann::json>(deepest));
  for (int levels : {kMaxJsonDepth + 1, 100000}) {
    auto decoded = decodeEnvelope("requestParameters=" + base64(nested(levels)));
    ASSERT_TRUE(std::holds_alternative<EnvelopeError>(decoded)) << levels;
    EXPECT_EQ(std::get<EnvelopeError>(decoded).reason, "The request does not hold a JSON object.");
  }
}

}  // namespace
}  // namespace qv::service
