// The advertisement on the manual clock with the scripted HTTP client and web views: ads off or
// signed out, the fetch from answer to image to checkAd, the cached image, the refresh timer, the
// mends (a 404 image, a refreshTime of 0, a reply without adID), displayAd and its views, the
// click-through view's slides and taps, and the user agent from its file or captured.
#include "app/frame/advertising.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "image_test_support.h"
#include "platform/system/files.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr const char* kAnswer =
    "<div class=\"ad\"><a href=\"https://ads.test/adLanding?acid=7&amp;mtpid=42&amp;ref=quorvine\"><img "
    "src=\"https://ads.test/adImage.png?acid=7&amp;mtpid=42&amp;w=320\" alt=\"Advertisement\"/></a></div>";

struct AdvertisingTest : ::testing::Test {
  test::AppHarness h;
  Frame& f = h.frame();
  Advertising& ads = *f.advertising;
  test::FakeHttpClient& http = h.http();

  void SetUp() override {
    h.signIn(15);
    f.ads.globalLiveAdsEnabled = 1;
    f.ads.mmData = {
        {"apid", "quorvine"}, {"uip", "10.0.0.1"}, {"age", "30"}, {"gender", "m"}, {"zip", "90210"}};
    f.ads.userAgent = "Agent%2F1";
  }

  int pending(const char* part) { return http.findPending(part); }
  void answerAd(const std::string& body = kAnswer) {
    ASSERT_TRUE(http.respond(pending("/getAd"), 200, body));
  }
  void answerImage(int status = 200, int w = 640, int height = 100) {
    ASSERT_TRUE(
        http.respond(pending("adImage.png"), status, status == 200 ? test::jpegBytes(w, height) : "no"));
  }
  void answerCheck(json reply) { ASSERT_TRUE(http.respond(pending("checkAd.php"), 200, reply.dump())); }
  // An ad made ready: requested, answered, its image downloaded and checked.
  void readyAd(json refreshTime = 60) {
    ads.requestAd();
    answerAd();
    answerImage();
    answerCheck({{"status", 1}, {"refreshTime", refreshTime}, {"adID", 3}});
  }
  std::string cached(const std::string& name) {
    return f.platform.directories.pathFor(name, BaseDir::Caches);
  }
};

TEST_F(AdvertisingTest, NothingLeavesWithAdsOffSignedOutOrWithoutTheUserAgent) {
  f.ads.globalLiveAdsEnabled = 0;
  EXPECT_EQ(ads.displayAd().status, 0);
  f.ads.globalLiveAdsEnabled = 1;
  f.ads.userAgent.reset();
  ads.requestAd();
  f.ads.userAgent = "UA";
  h.signIn(nullptr);
  ads.requestAd();
  EXPECT_EQ(http.count(), 0);
}

TEST_F(AdvertisingTest, AnAdIsFetchedCachedCheckedAndShownAtTheScreensWidth) {
  ads.requestAd();
  ASSERT_EQ(http.count(), 1);
  EXPECT_EQ(http.last().url,
            "https://ads.test/"
            "getAd?APID=quorvine&AUID=10.0.0.1&UA=Agent%2F1&UIP=10.0.0.1&age=30&gender=m&zip=90210");
  answerAd();
  // The image is fetched with plain "&" and checked with "AMP987AMP" in their place.
  int image = pending("adImage.png");
  ASSERT_GE(image, 0);
  EXPECT_EQ(http.request(image).url, "https://ads.test/adImage.png?acid=7&mtpid=42&w=320");
  answerImage();
  EXPECT_TRUE(files::exists(cached("742.png")));
  int check = pending("checkAd.php");
  ASSERT_GE(check, 0);
  EXPECT_EQ(http.request(check).url, "https://service.test/api/checkAd.php");
  EXPECT_NE(
      http.request(check).body.find("imgURL=https%3A%2F%2Fads.test%2FadImage.png%3Facid%3D7AMP987AMPmtpid"),
      std::string::npos);
  // The file and the link are the new ad's already; it is ready once the service answers.
  EXPECT_EQ(f.ads.adImageFile, "742.png");
  EXPECT_EQ(f.ads.adClickURL, "https://ads.test/adLanding?acid=7&mtpid=42&ref=quorvine");
  EXPECT_EQ(f.ads.adReady, 0);
  answerCheck({{"status", 1}, {"refreshTime", 60}, {"adID", 3}});
  EXPECT_EQ(f.ads.adReady, 1);

  DisplayAdResult shown = ads.displayAd();
  EXPECT_EQ(shown.status, 1);
  EXPECT_EQ(shown.filename, "742.png");
  EXPECT_FLOAT_EQ(shown.width, f.look.screen.right);
  EXPECT_FLOAT_EQ(shown.height, 100 * f.look.screen.right / 640);
  ads.displayAd();
  EXPECT_EQ(h.countRequests("adView"), 2);
  EXPECT_EQ(h.requestJson(h.findRequest("adView"))["adID"], 3);

  // refreshTime 60: the next request a minute later, none before.
  const int before = http.count();
  h.advance(59'000);
  EXPECT_EQ(pending("/getAd"), -1);
  h.advance(1000);
  EXPECT_GE(pending("/getAd"), before);

  // The same ad again: the cached image is reused without a download.
  answerAd();
  EXPECT_EQ(pending("adImage.png"), -1);
  EXPECT_GE(pending("checkAd.php"), 0);
}

TEST_F(AdvertisingTest, FailuresDropTheAdOrRetryAsTheyShould) {
  // An empty answer: the next request after 5 s.
  ads.requestAd();
  answerAd("");
  h.advance(4999);
  EXPECT_EQ(pending("/getAd"), -1);
  h.advance(1);
  ASSERT_GE(pending("/getAd"), 0);

  // A 404 image: no file, no checkAd, nothing armed.
  answerAd();
  answerImage(404);
  EXPECT_FALSE(files::exists(cached("742.png")));
  EXPECT_EQ(pending("checkAd.php"), -1);
  h.advance(100'000);
  EXPECT_EQ(pending("/getAd"), -1);

  // A reply without adID: not ready, nothing armed.
  ads.requestAd();
  answerAd();
  answerImage();
  answerCheck({{"status", 1}, {"refreshTime", 60}});
  EXPECT_EQ(f.ads.adReady, 0);
  h.advance(100'000);
  EXPECT_EQ(pending("/getAd"), -1);

  // refreshTime 0 counts as 5 s.
  ads.requestAd();
  answerAd();
  answerCheck({{"status", 1}, {"refreshTime", 0}, {"adID", 4}});
  EXPECT_EQ(f.ads.adReady, 1);
  h.advance(5000);
  ASSERT_GE(pending("/getAd"), 0);

  // A cached image that does not decode: the check keeps the previous ad and drops the file.
  test::putInCache(h.directories(), "742.png", "not a picture");
  answerAd();
  answerCheck({{"status", 1}, {"refreshTime", 60}, {"adID", 5}});
  EXPECT_EQ(f.ads.adID, 4);
  EXPECT_FALSE(files::exists(cached("742.png")));
}

// Only a network error ends the cycle: an answer of any other status is an answer without an ad,
// and the next request goes 5 s later (its body, even one that holds an ad, is not read).
TEST_F(AdvertisingTest, AnAnswerOfAnotherStatusAsksAgainAfterFiveSeconds) {
  struct Case {
    int status;
    std::string body;
  };
  for (const Case& c : {Case{204, ""}, Case{500, ""}, Case{503, kAnswer}, Case{404, "<html>gone</html>"}}) {
    SCOPED_TRACE(c.status);
    ads.requestAd();
    ASSERT_TRUE(http.respond(pending("/getAd"), c.status, c.body));
    EXPECT_EQ(pending("adImage.png"), -1);
    h.advance(4999);
    EXPECT_EQ(pending("/getAd"), -1);
    h.advance(1);
    ASSERT_GE(pending("/getAd"), 0);
    ASSERT_TRUE(http.fail(pending("/getAd")));  // a network error ends it
    h.advance(100'000);
    EXPECT_EQ(pending("/getAd"), -1);
  }
}

TEST_F(AdvertisingTest, AClickSlidesTheViewInOnceAndClosingSlidesItOut) {
  readyAd();
  ads.adClick("mainScene");
  ASSERT_NE(ads.clickView(), nullptr);
  EXPECT_TRUE(ads.slidingIn());
  EXPECT_EQ(h.requestJson(h.findRequest("adClick"))["clickedScene"], "mainScene");
  ads.adClick("mainScene");  // sliding in: nothing
  EXPECT_EQ(h.countRequests("adClick"), 1);
  EXPECT_EQ(h.webViews().count(), 0);

  h.advance(kAdClickSlideMs);
  EXPECT_EQ(f.ads.advertismentShowing, 1);
  EXPECT_FLOAT_EQ(ads.clickView()->x(), 0);
  ASSERT_EQ(h.webViews().count(), 1);
  EXPECT_EQ(h.webViews().page(0).pending, f.ads.adClickURL);
  EXPECT_EQ(h.webViews().page(0).bounds.yMin, f.look.contentTop);
  // The arrival asks for the next ad, which cancels the refresh armed by the check.
  const int adRequest = pending("/getAd");
  ASSERT_GE(adRequest, 0);
  ads.adClick("mainScene");  // shown: nothing
  EXPECT_EQ(h.countRequests("adClick"), 1);

  f.hooks.closeAdClickView();
  EXPECT_GE(h.webViews().page(0).bounds.xMin, f.look.screen.right);
  h.advance(kAdClickSlideMs);
  EXPECT_EQ(f.ads.advertismentShowing, 0);
  h.advance(60'000);
  EXPECT_EQ(pending("/getAd"), adRequest) << "no refresh timer was left armed";
  // The page finishing after the close releases the view.
  h.webViews().finishLoad(0);
  EXPECT_EQ(ads.clickView(), nullptr);
  EXPECT_TRUE(h.webViews().page(0).removed);

  f.hooks.adClick("messageThread");
  EXPECT_EQ(h.countRequests("adClick"), 2);
  EXPECT_NE(ads.clickView(), nullptr);
}

TEST_F(AdvertisingTest, TheUserAgentComesFromItsFileOrIsCapturedOnce) {
  const std::string file = f.platform.directories.pathFor(kUserAgentFile, BaseDir::Documents);
  f.ads.userAgent.reset();
  ads.loadUserAgent();
  ASSERT_EQ(h.webViews().count(), 1);
  EXPECT_EQ(h.webViews().page(0).pending, "https://service.test/api/useragent.php");
  EXPECT_FLOAT_EQ(h.webViews().page(0).bounds.width(), 10);
  EXPECT_FALSE(h.webViews().page(0).visible) << "it never shows over the status bar";
  // A page that ended elsewhere gives nothing.
  h.webViews().finishLoad(0, "https://elsewhere.test/api/Agent");
  EXPECT_TRUE(h.webViews().page(0).removed);
  EXPECT_FALSE(f.ads.userAgent);
  EXPECT_FALSE(files::exists(file));

  ads.loadUserAgent();
  h.webViews().finishLoad(1, "https://service.test/api/Mozilla%2F5.0%20(X11)");
  EXPECT_EQ(f.ads.userAgent, "Mozilla%2F5.0%20(X11)");
  auto saved = files::read(file);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, "Mozilla%2F5.0%20(X11)");

  // The next start reads the file and makes no web view.
  f.ads.userAgent.reset();
  ads.loadUserAgent();
  EXPECT_EQ(h.webViews().count(), 2);
  EXPECT_EQ(f.ads.userAgent, "Mozilla%2F5.0%20(X11)");
}

}  // namespace
}  // namespace qv::app
