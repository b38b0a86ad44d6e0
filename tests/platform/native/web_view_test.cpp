/*
 * Checks which addresses count as web addresses and how a view asks its owner before it goes
 * anywhere. The fixture records the events of its views in one list and answers their requests
 * through one flag, so a test can compare the whole order of events. Pages are addressed by the
 * order in which their views were made, from 0, and a page's record can still be read after its
 * view is gone.
 */
#include "platform/native/web_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/native/scripted_web_view.h"

namespace qv {
namespace {

TEST(WebViewTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://service.test/api/useragent.php", true},
      {"HTTP://127.0.0.1:8080/", true},
      {"http://h", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"about:blank", false},
      {"market://details?id=x", false},
      {"https:///path", false},
      {"http://", false},
      {"https://h/a b", false},
      {"//h/relative", false},
      {"", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(isWebUrl(url), ok) << url;
}

struct ScriptedWebViewTest : ::testing::Test {
  ScriptedWebViews views;
  std::vector<std::string> heard;  // "request <kind> <url>", "loaded <url>"
  // Read at the moment of each request, because the handler captures the fixture, so a test can
  // flip it between two navigations of the same view.
  bool refuse = false;
  std::unique_ptr<WebView> view;

  WebViewEvents events() {
    WebViewEvents e;
    e.onLoaded = [this](const std::string& url) { heard.push_back("loaded " + url); };
    e.onUrlRequest = [this](const WebUrlRequest& r) {
      heard.push_back("request " + std::to_string(static_cast<int>(r.kind)) + " " + r.url);
      return !refuse;
    };
    return e;
  }
};

TEST_F(ScriptedWebViewTest, LoadsAndLinksAreAskedAboutAndOnlyWebAddressesGoAhead) {
  view = views.newWebView({0, 60, 320, 480}, events());
  EXPECT_TRUE(view->load("https://ads.test/a"));
  views.finishLoad(0, "https://ads.test/landing");
  EXPECT_FALSE(view->load("javascript:alert(1)")) << "told, but never loaded";
  // The owner agrees here, since refuse is still false; the navigation fails because a file
  // address is no web address.
  EXPECT_FALSE(views.navigate(0, "file:///etc/passwd"));
  refuse = true;
  EXPECT_FALSE(views.navigate(0, "https://ads.test/next"));
  refuse = false;
  EXPECT_TRUE(views.navigate(0, "https://ads.test/next", WebNavigation::Link));
  views.finishLoad(0);
  // The digit is 0 for load() and 1 for navigate(), with or without the explicit Link. The refused
  // and the accepted visit to /next leave equal entries, because the handler logs before it
  // answers.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"request 0 https://ads.test/a", "loaded https://ads.test/landing",
                                      "request 0 javascript:alert(1)", "request 1 file:///etc/passwd",
                                      "request 1 https://ads.test/next", "request 1 https://ads.test/next",
                                      "loaded https://ads.test/next"}));
  // Of the five requests only two had both the owner's consent and a web address.
  EXPECT_EQ(views.page(0).loads, (std::vector<std::string>{"https://ads.test/a", "https://ads.test/next"}));
  view->setBounds({320, 60, 640, 480});
  EXPECT_FLOAT_EQ(views.page(0).bounds.xMin, 320);
}

TEST_F(ScriptedWebViewTest, ADroppedViewNeverCallsBackAndMayDropItselfFromItsCallbacks) {
  view = views.newWebView({0, 0, 10, 10}, events());
  ASSERT_TRUE(view->load("https://service.test/api/useragent.php"));
  view.reset();
  views.finishLoad(0, "https://service.test/api/UA");
  EXPECT_FALSE(views.navigate(0, "https://service.test/x"));
  EXPECT_TRUE(views.page(0).removed);
  EXPECT_EQ(heard.size(), 1u) << "only the request of the load before the drop";

  // The owner removes the view as it hears "loaded" (the user-agent capture does) or a request.
  WebViewEvents e = events();
  e.onLoaded = [&](const std::string& url) {
    // Logged before the reset, as the reference might point into the view that is about to be
    // destroyed.
    heard.push_back("loaded " + url);
    view.reset();
  };
  view = views.newWebView({0, 0, 10, 10}, e);
  ASSERT_TRUE(view->load("https://service.test/p"));
  views.finishLoad(1);
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(heard.back(), "loaded https://service.test/p");
  e.onUrlRequest = [&](const WebUrlRequest&) {
    view.reset();
    // Agreeing does not save the load: load() has to notice that its view is gone and return
    // false.
    return true;
  };
  view = views.newWebView({0, 0, 10, 10}, e);
  EXPECT_FALSE(view->load("https://service.test/q")) << "the view went while its owner answered";
  EXPECT_TRUE(views.page(2).loads.empty());
}

}  // namespace
}  // namespace qv
