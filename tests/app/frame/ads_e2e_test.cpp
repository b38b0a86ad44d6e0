// Advertising end to end: the stand-in service runs as a child process and is the ad network too;
// the client runs headless with the real HTTP client and a saved user agent. The launch enables
// ads and asks for one; its image is fetched into the cache and registered with checkAd; displayAd
// gives it at the screen's width, and the service counts the view and a click.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "app/frame/advertising.h"
#include "app/frame/frame.h"
#include "platform/store/database.h"
#include "platform/system/files.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

int64_t adEvents(const test::ServiceProcess& service, const std::string& kind) {
  auto db = Database::open(service.databasePath());
  if (!db) return -1;
  return test::queryRows(*db, "SELECT COUNT(*) AS n FROM ad_events WHERE kind = '" + kind + "'")[0]["n"]
      .get<int64_t>();
}

TEST(AdsEndToEnd, TheLaunchFetchesAnAdThatIsShownViewedAndClicked) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  // The user agent as an earlier start captured it (the headless host's web views load nothing).
  ASSERT_TRUE(files::makeDirectory(root + "/documents"));
  ASSERT_TRUE(files::write(root + "/documents/" + kUserAgentFile, "QuorvineTest%2F1.0%20(X11)"));
  test::LiveClient demo(root, service.baseAddress());
  ASSERT_TRUE(test::launchAs(demo, "demo", "demo1234"));
  Frame& f = demo.frame();
  EXPECT_EQ(f.ads.globalLiveAdsEnabled, 1);
  EXPECT_EQ(f.ads.userAgent, "QuorvineTest%2F1.0%20(X11)");

  ASSERT_TRUE(test::spinUntil([&] { return f.ads.adReady == 1; }, kWaitMs)) << service.errors();
  EXPECT_EQ(f.ads.adImageFile, "742.png");
  EXPECT_TRUE(files::exists(f.platform.directories.pathFor(f.ads.adImageFile, BaseDir::Caches)));
  EXPECT_EQ(f.ads.adClickURL.rfind(service.baseAddress() + "/", 0), 0u) << f.ads.adClickURL;

  DisplayAdResult ad = f.hooks.displayAd();
  EXPECT_EQ(ad.status, 1);
  EXPECT_EQ(ad.filename, "742.png");
  EXPECT_FLOAT_EQ(ad.width, f.look.screen.right);
  EXPECT_FLOAT_EQ(ad.height, 50 * f.look.screen.right / 320);
  f.hooks.adClick(kMainScene);
  ASSERT_TRUE(test::spinUntil(
      [&] { return adEvents(service, "view") == 1 && adEvents(service, "click") == 1; }, kWaitMs));
  ASSERT_TRUE(test::spinUntil([&] { return f.ads.advertismentShowing == 1; }, kWaitMs));
}

}  // namespace
}  // namespace qv::app
