/*
 * Pins the text codecs against published vectors and hand-picked edge cases: base64 both ways, MD5
 * as lower-case hex, and JSON parsing and printing. The decoders report bad input through an empty
 * result rather than an exception, so a test asks whether there is a value before it looks inside.
 * The JSON tests also fix the nesting limit and the difference between parseJson, which takes an
 * array at the top, and parseJsonObject, which does not.
 */
#include "platform/system/codecs.h"

#include <gtest/gtest.h>

#include "platform/system/json.h"

namespace qv {
namespace {

TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  // The first row matters on the way back: decoding "" must give a result that holds an empty
  // string, not the empty result that marks malformed text.
  for (auto [plain, encoded] : vectors) {
    EXPECT_EQ(base64Encode(plain), encoded);
    EXPECT_EQ(base64Decode(encoded), std::string(plain));
  }
}

TEST(Base64Test, StandardAlphabetWithoutLineBreaks) {
  // Bytes that need "+" and "/", and a long input that a MIME encoder would wrap.
  EXPECT_EQ(base64Encode("\xfb\xff\xbf"), "+/+/");
  // 1000 is 3 * 333 + 1, so the encoding has 334 groups, 1336 characters, and ends in "==".
  std::string big(1000, 'x');
  std::string enc = base64Encode(big);
  EXPECT_EQ(enc.find('\n'), std::string::npos);
  EXPECT_EQ(base64Decode(enc), big);
  // The run starts with a zero byte, so an encoder or decoder that stopped at NUL would lose
  // everything.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

TEST(Base64Test, MalformedTextDecodesToNothing) {
  // Covers missing padding, whitespace, the URL-safe "-" and "_", and data after or before its
  // padding. "Zh==" has the right shape but "h" is 33, binary 100001, whose low four bits belong
  // to no byte and must be zero; "Zg==" is the one accepted spelling of "f".
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9v", "Zm9-", "Zm_v", "Zg==Zg==", "=Zg=", "Zh=="})
    EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
}

TEST(Md5Test, Rfc1321Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto [in, hex] : vectors) EXPECT_EQ(md5Hex(in), hex) << in;
}

TEST(JsonTest, DecodingKeepsTypesAndRefusesWhatIsNotJson) {
  auto v = parseJsonObject(R"({"status":1,"serverid":"12","big":9007199254740993,"r":0.5})");
  ASSERT_TRUE(v);
  EXPECT_TRUE((*v)["status"].is_number_integer());
  EXPECT_TRUE((*v)["serverid"].is_string());
  // This is 2^53 + 1, which a double would round to 9007199254740992.
  EXPECT_EQ((*v)["big"].get<int64_t>(), 9007199254740993LL);  // no trip through a double
  EXPECT_TRUE((*v)["r"].is_number_float());

  for (const char* bad : {"", "{", "{} x", "<html>", "{\"a\":}", "[1,2", "nul"})
    EXPECT_FALSE(parseJson(bad)) << bad;
  EXPECT_TRUE(parseJson("[1]"));
  EXPECT_FALSE(parseJsonObject("[1]"));
  EXPECT_FALSE(parseJsonObject("\"text\""));
}

// A value nested past the limit is refused before it is built: copying one 150,000 levels deep
// overflowed the stack. Brackets inside strings do not count.
TEST(JsonTest, NestingPastTheLimitIsNotJson) {
  auto nested = [](int depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  EXPECT_TRUE(parseJson(nested(kMaxJsonDepth, '[', ']')));
  EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1, '[', ']')));
  EXPECT_FALSE(parseJson(nested(150000, '[', ']')));
  std::string objects;
  for (int i = 0; i < 150000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(150000, '}');
  EXPECT_FALSE(parseJsonObject(objects));
  EXPECT_FALSE(parseJsonObject(R"({"status":1,"data":)" + nested(150000, '[', ']') + "}"));

  // The string is 5000 brackets, an escaped quote and a "{", hence 5002 characters. The escape is
  // there so that a depth count which took it for the end of the string would go wrong.
  std::string deepText = R"({"message":")" + std::string(5000, '[') + R"(\"{"})";
  auto v = parseJsonObject(deepText);
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["message"].get<std::string>().size(), 5002u);
}

TEST(JsonTest, EncodingBrokenUtf8DoesNotThrow) {
  Json j = {{"message", std::string("ok \xff\xfe end")}};
  std::string text;
  ASSERT_NO_THROW(text = toJsonText(j));
  auto back = parseJsonObject(text);
  ASSERT_TRUE(back);
  // Just the part before the bad bytes is compared; what stands in for them is left open.
  EXPECT_EQ((*back)["message"].get<std::string>().substr(0, 3), "ok ");
}

}  // namespace
}  // namespace qv
