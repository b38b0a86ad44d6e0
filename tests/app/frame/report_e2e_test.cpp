// End to end against the stand-in service: demo reports one of alice's uploads as "Fake", then
// alice herself with a description, through the dialog's buttons; the service's store holds both.
#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/report_dialog.h"
#include "platform/net/qt_http_client.h"
#include "platform/store/database.h"
#include "service_sign_in.h"
#include "support/app_harness.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

// Signs demo in against a running service, sends two reports by tapping through the dialog, and
// then reads the service's own database to see what was stored. The upload is looked up there
// first, because the dialog takes its access id while the stored report names its numeric id.
// After each report the test waits until no request is in flight; only then is the row sure to
// have been handled.
TEST(ReportE2E, ReportsAnUploadAndItsOwner) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QtHttpClient network;
  test::AppHarness h(network, service.baseAddress());
  ASSERT_TRUE(test::signInToService(h, "demo", "demo1234"));
  Frame& f = h.frame();

  auto store = Database::open(service.databasePath());
  ASSERT_TRUE(store);
  json uploads = test::queryRows(
      *store,
      "SELECT media.id, access_id FROM media JOIN users ON users.id = media.owner "
      "WHERE username = 'alice' AND privacy = 1 AND mime LIKE 'image/%' ORDER BY media.id LIMIT 1");
  ASSERT_EQ(uploads.size(), 1u);
  const std::string accessId = uploads[0]["access_id"];

  reportMedia(f, accessId, "alice", kReportModeMedia);
  h.advance(200);
  ASSERT_TRUE(h.app().tapOn("Fake"));
  ASSERT_TRUE(test::spinUntil([&] { return f.requests().inFlight() == 0; }));
  // The thanks fade in on the manual clock, which the network wait is not relied on to move.
  h.advance(200);
  ASSERT_TRUE(h.app().tapOn("Close"));
  h.advance(200);
  EXPECT_EQ(f.reportDialog, nullptr);

  reportMedia(f, accessId, "alice", kReportModeMedia);
  h.advance(200);
  ASSERT_TRUE(h.app().tapOn("User Report"));
  // "User Report" replaced the dialog, so the new one needs its own time to fade in; its field has
  // the focus already and takes the keys without a tap.
  h.advance(300);
  for (char c : std::string("fake account")) h.app().pressKey(std::string(1, c));
  ASSERT_TRUE(h.app().tapOn("Submit Report"));
  ASSERT_TRUE(test::spinUntil([&] { return f.requests().inFlight() == 0; }));

  // The left join keeps reports that name no user, which an inner join would drop from the count.
  // Ordering by id puts the upload's report before the user's.
  json reports =
      test::queryRows(*store,
                      "SELECT reporter.username AS reporter, media_id, reason_code, reported.username AS "
                      "reported, description FROM reports JOIN users reporter ON reporter.id = "
                      "reports.reporter LEFT JOIN users reported ON reported.id = reports.reported_user "
                      "ORDER BY reports.id");
  ASSERT_EQ(reports.size(), 2u) << reports.dump();
  EXPECT_EQ(reports[0]["reporter"], "demo");
  EXPECT_EQ(reports[0]["media_id"], uploads[0]["id"]);
  // The code sent by the button labelled "Fake".
  EXPECT_EQ(reports[0]["reason_code"], 3);
  EXPECT_EQ(reports[1]["reporter"], "demo");
  EXPECT_EQ(reports[1]["reported"], "alice");
  EXPECT_EQ(reports[1]["description"], "fake account");
}

}  // namespace
}  // namespace qv::app
