// Media uploads on the manual clock with the scripted client: the form part by part, the request,
// the reply (the row, the library's hook, the alerts), the badge's progress, and a second upload
// while the first is still in flight or finishing.
#include "app/frame/upload_media.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/upload_badge.h"
#include "app/frame/upload_media_form.h"
#include "platform/native/alert.h"
#include "platform/store/database.h"
#include "platform/system/files.h"
#include "support/app_harness.h"
#include "support/form_parts.h"

namespace qv::app {
namespace {

using nlohmann::json;
using test::boundaryOf;
using test::decodeForm;
using test::FormPart;

class UploadMediaTest : public ::testing::Test {
 protected:
  test::AppHarness h;
  Frame& frame = h.frame();
  std::vector<json> hookCalls;
  Handle hook;

  void SetUp() override {
    h.signIn(7, "secret-token", "tester", "0");
    ASSERT_TRUE(h.openStore());
    h.writeDocument("newUploadImage.jpg", "JPEGDATA");
    h.writeDocument("newAudioRecording.3gp", "AMRDATA");
    h.addScreen(kUploadsManagerScene);
    h.addScreen(kSettingsScene);
    hook = frame.screenSlots.globalUploadsManagerUploadComplete.set(
        [this](const json& privacy) { hookCalls.push_back(privacy); });
  }

  int uploadRequest() {
    int last = -1;
    for (int i = 0; i < h.http().count(); ++i)
      if (h.http().request(i).url == frame.endpoints.globalDataRequestAddress) last = i;
    return last;
  }
  json storedRows() {
    auto st = frame.store.globalDB->prepare(
        "SELECT serverid, accessid, privacyType, uploadType, recordingDuration FROM userUploads ORDER BY "
        "serverid");
    auto q = st->query();
    json rows = json::array();
    while (true) {
      auto r = q.step();
      if (!r || !*r) break;
      rows.push_back({q.json(0), q.json(1), q.json(2), q.json(3), q.json(4)});
    }
    return rows;
  }
  std::pair<std::string, std::string> lastAlert() {
    auto a = frame.platform.native.topAlert();
    return a ? std::pair{a->title(), a->message()} : std::pair<std::string, std::string>{};
  }
  static json stored(int64_t serverid, const std::string& id, json privacy = 2) {
    return {{"status", 1},           {"datatype", "uploadMedia"}, {"serverid", serverid},
            {"uploadID", id},        {"privacyType", privacy},    {"uploadType", 1},
            {"recordingDuration", 0}};
  }
};

TEST_F(UploadMediaTest, TheFormHoldsItsPartsInOrderWithTheFileOfItsMediaType) {
  h.writeDocument("capture.mp4", "VIDEODATA");
  const std::string video = h.documentsPath("capture.mp4");
  auto fields = [](int privacy, int media) {
    return std::vector<FormPart>{{"userid", "", "", "7"},
                                 {"token", "", "", "secret-token"},
                                 {"action", "", "", "datarequest"},
                                 {"subaction", "", "", "uploadMedia"},
                                 {"privacyType", "", "", std::to_string(privacy)},
                                 {"mediaType", "", "", std::to_string(media)}};
  };
  struct Case {
    UploadMediaForm form;
    std::vector<FormPart> parts;
  } cases[] = {
      {{.privacyType = 2, .mediaType = 1, .recordingDuration = 9}, fields(2, 1)},
      {{.privacyType = 5, .mediaType = 2, .recordingDuration = 3}, fields(5, 2)},
      {{.privacyType = 1, .mediaType = 3, .recordingDuration = 12, .videoPath = video}, fields(1, 3)},
      {{.privacyType = 4,
        .mediaType = 3,
        .recordingDuration = 4,
        .videoPath = video,
        .videoMimeType = "video/mp4"},
       fields(4, 3)},
  };
  cases[0].parts.push_back({"fileData", "newUploadImage.jpg", "image/jpeg", "JPEGDATA"});
  cases[1].parts.push_back({"recordingDuration", "", "", "3"});
  cases[1].parts.push_back({"fileData", "newAudioRecording.3gp", "audio/3gp", "AMRDATA"});
  cases[2].parts.push_back({"recordingDuration", "", "", "12"});
  cases[2].parts.push_back({"fileData", "newVideoRecording.3gp", "video/3gp", "VIDEODATA"});
  cases[3].parts.push_back({"recordingDuration", "", "", "4"});
  cases[3].parts.push_back({"fileData", "newVideoRecording.3gp", "video/mp4", "VIDEODATA"});
  for (const Case& c : cases) {
    auto body = c.form.build(frame, "TESTBOUNDARY");
    ASSERT_TRUE(body) << body.error().message;
    EXPECT_EQ(body->contentType, "multipart/form-data; boundary=TESTBOUNDARY");
    EXPECT_EQ(decodeForm(body->body, "TESTBOUNDARY"), c.parts) << c.form.mediaType;
  }
  EXPECT_FALSE((UploadMediaForm{.mediaType = 3, .videoPath = h.documentsPath("missing.mp4")}.build(frame)));
  EXPECT_FALSE((UploadMediaForm{.mediaType = 4}.build(frame)));
}

TEST_F(UploadMediaTest, AnUploadPostsTheFormAndItsStoredReplyBecomesARowAndTheLibrarysTab) {
  sceneOpen(frame, kUploadsManagerScene);
  h.advance(300);
  globalUpload(frame, "image", 2);
  const int i = uploadRequest();
  ASSERT_GE(i, 0);
  const HttpRequest& r = h.http().request(i);
  EXPECT_EQ(r.method, HttpRequest::Method::Post);
  EXPECT_EQ(r.timeoutMs, 300000);
  const std::string type = h.http().header(i, "Content-Type");
  ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  auto parts = decodeForm(r.body, boundaryOf(type));
  ASSERT_EQ(parts.size(), 7u) << "no envelope, no recordingDuration for a picture";
  EXPECT_EQ(parts[4].content, "2");
  ASSERT_NE(frame.uploads.badge, nullptr);
  EXPECT_EQ(frame.uploads.badge->text(), "1");

  // serverid may come as a number in text; it is stored as an integer.
  json reply = stored(0, "abcDEF_12-x");
  reply["serverid"] = "41";
  ASSERT_TRUE(h.reply(i, reply));
  EXPECT_EQ(storedRows(), (json{{41, "abcDEF_12-x", 2, 1, 0}}));
  EXPECT_EQ(hookCalls, std::vector<json>{2});
  EXPECT_TRUE(frame.uploads.badge->finishing());
  EXPECT_EQ(frame.platform.native.alertCount(), 0u);

  // The same serverid again replaces its row; a privacy outside 1 to 3 is the one sent.
  globalUpload(frame, "image", 3);
  ASSERT_TRUE(h.reply(uploadRequest(), stored(41, "secondId", 7)));
  EXPECT_EQ(storedRows(), (json{{41, "secondId", 3, 1, 0}}));
  EXPECT_EQ(hookCalls, (std::vector<json>{2, 3}));

  // Elsewhere the row is written and the library is not told.
  sceneOpen(frame, kSettingsScene);
  h.advance(300);
  globalUpload(frame, "image", 1);
  ASSERT_TRUE(h.reply(uploadRequest(), stored(42, "thirdId", 1)));
  EXPECT_EQ(storedRows().size(), 2u);
  EXPECT_EQ(hookCalls.size(), 2u);
}

TEST_F(UploadMediaTest, FailuresShowTheirAlertWriteNothingAndFinishTheBadge) {
  json fraction = stored(1, "okId");
  fraction["serverid"] = 1.5;
  struct Case {
    const char* what;
    int status;
    std::string body;  // status 0: a network failure
    std::string text;
  } cases[] = {
      {"a refusal", 200, R"({"status":0,"failureReason":"That file is too large."})",
       "That file is too large."},
      {"no JSON object", 200, "[1,2]", kUploadNetworkErrorText},
      {"a serverid with a fraction", 200, fraction.dump(), kUploadNetworkErrorText},
      {"an unsafe uploadID", 200, stored(5, "../../etc").dump(), kUploadNetworkErrorText},
      {"a network failure", 0, "", kUploadNetworkErrorText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t alerts = frame.platform.native.alertCount();
    globalUpload(frame, "image", 1);
    const int i = uploadRequest();
    if (c.status == 0)
      h.http().fail(i, "timeout");
    else
      h.http().respond(i, c.status, c.body);
    EXPECT_EQ(frame.platform.native.alertCount(), alerts + 1);
    EXPECT_EQ(lastAlert(), (std::pair<std::string, std::string>{"Upload Error", c.text}));
    EXPECT_EQ(storedRows(), json::array());
    ASSERT_NE(frame.uploads.badge, nullptr);
    EXPECT_TRUE(frame.uploads.badge->finishing());
  }
  EXPECT_TRUE(hookCalls.empty());
}

TEST_F(UploadMediaTest, AnUnreadableFileSendsNothingAndShowsNoBadge) {
  globalUpload(frame, "video", 1, h.documentsPath("gone.mp4"), 5);
  EXPECT_EQ(uploadRequest(), -1);
  EXPECT_EQ(frame.uploads.badge, nullptr);
  EXPECT_EQ(lastAlert(), (std::pair<std::string, std::string>{"Upload Error", kUploadNetworkErrorText}));
}

TEST_F(UploadMediaTest, ProgressGlidesTheBadgeButNeverShowsMoreThan99BeforeTheReply) {
  globalUpload(frame, "image", 1);
  const int i = uploadRequest();
  UploadBadge& badge = *frame.uploads.badge;
  h.http().progress(i, 0, 0);  // nothing expected yet: ignored
  EXPECT_EQ(badge.step(), 0);
  h.advance(400);
  h.http().progress(i, 500, 1000);
  EXPECT_DOUBLE_EQ(badge.step(), 9.8);
  h.advance(200);
  EXPECT_EQ(badge.text(), "10");
  h.advance(200);
  EXPECT_EQ(badge.text(), "20");
  h.http().progress(i, 1000, 1000);
  h.advance(20000);
  EXPECT_EQ(badge.text(), "99");
  h.http().progress(i, 2000, 1000);  // more than expected counts as 100
  h.advance(2000);
  EXPECT_EQ(badge.text(), "99");
  ASSERT_TRUE(h.reply(i, stored(3, "doneId", 1)));
  EXPECT_TRUE(badge.finishing());
}

// Each upload owns its badge: a newer one replaces it, and the older one's reply and finish leave
// the newer badge alone.
TEST_F(UploadMediaTest, ASecondUploadStartsAFreshBadgeThatTheFirstNeverTouches) {
  globalUpload(frame, "image", 1);
  const int first = uploadRequest();
  ASSERT_TRUE(h.reply(first, stored(1, "firstId", 1)));
  h.advance(1500);  // the first badge shows its check mark
  globalUpload(frame, "image", 2);
  const int second = uploadRequest();
  UploadBadge* fresh = frame.uploads.badge.get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->text(), "1");
  EXPECT_FALSE(fresh->finishing());
  h.advance(4000);
  EXPECT_EQ(frame.uploads.badge.get(), fresh) << "the first badge's end removed nothing";

  // A third upload while the second waits: the second's reply writes its row, its badge is gone.
  globalUpload(frame, "image", 3);
  UploadBadge* third = frame.uploads.badge.get();
  h.http().progress(second, 900, 1000);
  ASSERT_TRUE(h.reply(second, stored(2, "secondId", 2)));
  EXPECT_EQ(storedRows().size(), 2u);
  EXPECT_EQ(frame.uploads.badge.get(), third);
  EXPECT_FALSE(third->finishing());
  EXPECT_EQ(third->step(), 0) << "the second's progress did not move the third's badge";
}

}  // namespace
}  // namespace qv::app
