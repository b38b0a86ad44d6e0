// The advertising exchange's texts: the ad cut out of the network's answer with its checks, the
// cache file name, the checkAd body, the ad request's address and the user agent's address rule.
#include "app/frame/ad_answer.h"

#include <gtest/gtest.h>

namespace qv::app {
namespace {

using nlohmann::json;

// The network's answer as the stand-in sends it, with the ids and addresses given.
std::string answer(const std::string& acid, const std::string& image, const std::string& link) {
  return "<div class=\"ad\"><a href=\"" + link + "\"><img src=\"" + image +
         "\" alt=\"Advertisement\" width=\"320\" height=\"50\"/></a></div>\n<!-- acid=" + acid +
         "&amp;mtpid=42&amp; -->";
}

TEST(AdAnswerTest, TheFourPartsAreCutOutWithAmpersandsRestored) {
  auto ad = parseAdAnswer(answer("7", "https://ads.test/adImage.png?acid=7&amp;mtpid=42&amp;w=320",
                                 "https://ads.test/adLanding?acid=7&amp;ref=q"));
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->acid, "7");
  EXPECT_EQ(ad->mtpid, "42");
  EXPECT_EQ(ad->imageURL, "https://ads.test/adImage.png?acid=7&mtpid=42&w=320");
  EXPECT_EQ(ad->link, "https://ads.test/adLanding?acid=7&ref=q");
  EXPECT_EQ(adImageFileName(*ad), "742.png");
  // The image address keeps its "&" for the download and is sent to checkAd as "AMP987AMP".
  EXPECT_EQ(checkAdBody("15", *ad),
            "userid=15&acid=7&mtpid=42&imgURL=https%3A%2F%2Fads.test%2FadImage.png%3Facid%3D7AMP987AMPmtpid%"
            "3D42AMP987"
            "AMPw%3D320");
}

TEST(AdAnswerTest, AnAnswerMissingAPartOrFailingACheckGivesNoAd) {
  const std::string img = "https://ads.test/i.png", link = "https://ads.test/l";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no image", "acid=7&mtpid=42& <a href=\"" + link + "\">"},
      {"no link", "acid=7&mtpid=42& <img src=\"" + img + "\" alt=\"\">"},
      {"no mtpid", "acid=7& <a href=\"" + link + "\"><img src=\"" + img + "\" alt=\"x\"/>"},
      {"a path as acid", answer("../x", img, link)},
      {"an acid with a slash", answer("7/8", img, link)},
      {"a script link", answer("7", img, "javascript:alert(1)")},
      {"a file image", answer("7", "file:///etc/passwd", link)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(parseAdAnswer(c.text));
  }
}

TEST(AdAnswerTest, TheRequestCarriesTheTargetingInOrderEncoded) {
  json mm = {{"apid", "app 1"}, {"uip", "10.0.0.1"}, {"age", 30}, {"gender", "m"}, {"zip", "90210&x=1"}};
  // The agent is kept as the page's address text: decoded once, then encoded as a value.
  auto address = adRequestAddress("https://ads.test", mm, "Mozilla%2F5.0%20(X11)");
  ASSERT_TRUE(address);
  EXPECT_EQ(
      *address,
      "https://ads.test/getAd?APID=app%201&AUID=10.0.0.1&UA=Mozilla%2F5.0%20%28X11%29&UIP=10.0.0.1&age=30&"
      "gender=m&zip=90210%26x%3D1");
  EXPECT_FALSE(adRequestAddress("https://ads.test", mm, ""));
  EXPECT_FALSE(adRequestAddress("", mm, "UA"));
  mm.erase("zip");
  EXPECT_FALSE(adRequestAddress("https://ads.test", mm, "UA"));
}

TEST(AdAnswerTest, TheUserAgentIsWhatFollowsTheServicesApiPrefix) {
  struct Case {
    std::string address, base;
    std::optional<std::string> agent;
  } cases[] = {
      {"http://127.0.0.1:4711/api/Mozilla%2F5.0", "http://127.0.0.1:4711", "Mozilla%2F5.0"},
      {"https://service.test/api/Agent", "https://service.test", "Agent"},
      // A page that ended elsewhere, or on the prefix alone, gives nothing.
      {"https://other.test/api/Agent", "https://service.test", std::nullopt},
      {"https://service.test/api/", "https://service.test", std::nullopt},
      {"https://service.test/api/Agent", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(userAgentFromAddress(c.address, c.base), c.agent);
  }
}

}  // namespace
}  // namespace qv::app
