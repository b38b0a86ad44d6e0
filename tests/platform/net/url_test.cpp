/*
 * Checks percent encoding and decoding, the builders for query strings and form bodies, and the
 * rules for a server's base address. Both builders encode values with the same escapes, writing a
 * space or a reserved character as "%" and two hex digits. Most cases are pairs of input and
 * expected output.
 */
#include "platform/net/url.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(UrlTest, PercentEncodingLeavesOnlyUnreservedBytes) {
  // The pairs hold std::string because one input contains a NUL byte, at which a C string would
  // end.
  const std::pair<std::string, std::string> cases[] = {
      {"abcXYZ019-._~", "abcXYZ019-._~"},       {"a+b/c=d", "a%2Bb%2Fc%3Dd"},
      {"a b&c?d#e%f", "a%20b%26c%3Fd%23e%25f"}, {"\xc3\xa9", "%C3%A9"},
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (auto& [in, out] : cases) {
    EXPECT_EQ(percentEncode(in), out);
    // Decoding must give back the exact input, also for NUL and for bytes above 127.
    EXPECT_EQ(percentDecode(out), in);
  }
}

TEST(UrlTest, PercentDecodingTakesOnlyWholeEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"file:///tmp/My%20Clip%2b1.mp4", "file:///tmp/My Clip+1.mp4"},
      {"a+b", "a+b"},              // not form decoding
      {"100%", "100%"},            // "%" at the end
      {"%4", "%4"},                // one digit at the end
      {"%zz%4g%%41", "%zz%4g%A"},  // not hex, then "%" before a whole escape
      {"%25%34%31", "%41"},        // decoded once only
  };
  for (auto& [in, out] : cases) EXPECT_EQ(percentDecode(in), out) << in;
}

TEST(UrlTest, QueryAndFormKeepOrderAndEncodeEveryValue) {
  QueryBuilder q;
  q.add("userid", 12).add("token", "a+b/c=").add("mediaid", "9 9&x=1").add("imagetype", "thumb");
  // "9 9&x=1" becomes "9%209%26x%3D1", so an "&" or "=" inside a value cannot start another
  // parameter.
  EXPECT_EQ(q.str(), "userid=12&token=a%2Bb%2Fc%3D&mediaid=9%209%26x%3D1&imagetype=thumb");
  EXPECT_EQ(
      q.appendTo("https://h/api/viewMedia104.php"),
      "https://h/api/viewMedia104.php?userid=12&token=a%2Bb%2Fc%3D&mediaid=9%209%26x%3D1&imagetype=thumb");
  // An address that already has a query is continued with "&"; one without gets "?", and nothing
  // at all when no parameter was added.
  EXPECT_EQ(QueryBuilder().add("b", "2").appendTo("https://h/p?a=1"), "https://h/p?a=1&b=2");
  EXPECT_EQ(QueryBuilder().appendTo("https://h/p"), "https://h/p");
  FormBody form;
  form.add("userid", "5").add("imgURL", "http://x/y?a=1&b=2");
  EXPECT_EQ(form.str(), "userid=5&imgURL=http%3A%2F%2Fx%2Fy%3Fa%3D1%26b%3D2");
}

TEST(UrlTest, BaseAddressMustBeHttpsOrLoopbackHttp) {
  const std::pair<const char*, const char*> good[] = {
      {"https://chat.example.com", "https://chat.example.com"},
      {"HTTPS://chat.example.com:8443/", "https://chat.example.com:8443"},
      {"https://chat.example.com/base/", "https://chat.example.com/base"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.10.20.30", "http://127.10.20.30"},
      {"http://localhost:9", "http://localhost:9"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
  };
  for (auto [in, out] : good) {
    auto r = checkBaseAddress(in);
    ASSERT_TRUE(r.ok()) << in << ": " << r.error().message;
    // The accepted address comes back with its scheme in lower case and without the final slash,
    // so a path starting with "/" can be appended directly.
    EXPECT_EQ(*r, out);
  }
  for (const char* bad :
       {"", "chat.example.com", "http://chat.example.com", "http://128.0.0.1", "http://127.0.0.1.example.com",
        "http://localhost.example.com", "http://1270.0.0.1", "ftp://127.0.0.1", "https://", "https://:443",
        "https://user@host", "https://h/p?q=1", "https://h:99999", "https://h:", "https://h ost",
        "http://[::2]"})
    EXPECT_FALSE(checkBaseAddress(bad).ok()) << bad;
}

}  // namespace
}  // namespace qv
