// The profile screen's pictures on a fixed clock: bob's profile as demo sees it (his picture with
// the bar, then scrolled to the panels with his friend request), and alice's panels as a friend.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/frame/image_cache.h"
#include "platform/system/files.h"
#include "platform/system/json.h"
#include "platform/widgets/segmented_control.h"
#include "profile_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

// A sky over a green hill with a sun: something to see under the bar.
void putPicture(test::AppHarness& h, const std::string& id, const char* kind = "highResThumb") {
  // Saved under the cache's own file name for this id and kind, so the picture is found locally
  // when a profile or tile asks for it.
  QImage img(400, 400, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient sky(0, 0, 0, 400);
  sky.setColorAt(0, QColor(90, 150, 230));
  sky.setColorAt(1, QColor(200, 225, 250));
  p.fillRect(img.rect(), sky);
  p.setBrush(QColor(255, 210, 80));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(290, 110), 50, 50);
  p.setBrush(QColor(70, 160, 80));
  // Centred at y 520 with a vertical radius of 250, the ellipse reaches up to y 270, so only its
  // top shows as a hill in the 400-pixel picture.
  p.drawEllipse(QPoint(200, 520), 330, 250);
  p.end();
  // The format is named explicitly, so it does not depend on the file name's suffix.
  ASSERT_TRUE(img.save(QString::fromStdString(h.cachesPath(imageCacheFileName(id, kind))), "JPEG", 95));
}

struct ProfileGolden : ProfileTest {
  ProfileGolden() {
    f.look.globalTheme = readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
    // Activity times are set relative to the harness clock, so texts such as "two hours ago"
    // cannot drift with the real date.
    const int64_t now = h.app().clock().wallSeconds();
    // The id must match bob's `profileimageid` below.
    putPicture(h, "77");
    // Bob's friendStatus 2 is a request he sent to demo, and alice's 3 is a friendship. Alice
    // keeps the other defaults, including the upload count of 4.
    store(json::array({
        profileUser(3, "bob",
                    {{"sex", 1},
                     {"age", 34},
                     {"location", "Portland, OR"},
                     {"joinDate", "2023-11-12"},
                     {"profileMessage", "Guitar, synths and long walks. Ask me about my MP3 collection."},
                     {"onlinestatus", 0},
                     {"lastActivity", now - 2 * 3600},
                     {"currentroom", "Anything Goes"},
                     {"profileimageid", "77"},
                     {"friendStatus", 2},
                     {"uploadCount", 2}}),
        profileUser(2, "alice", {{"friendStatus", 3}, {"lastActivity", now - 30}}),
    }));
  }
  void scrollToPanels() {
    ScrollView& scroll = *profile().profilePane().scroll;
    // Puts the top of the panels 60 below the top of the scroll view.
    scroll.setContentOffset(60 - profile().profilePane().panelsTop);
    h.settle();
  }
  bool matches(const std::string& name) {
    return test::comparePng(h.app().render(), test::goldenPath("people/" + name), 2, 0.002);
  }
};

TEST_F(ProfileGolden, AlicesUploadsPane) {
  // The sound item "a1" gets no cached picture, unlike the other three, so the golden image also
  // covers a tile without one.
  for (const char* id : {"p1", "v1", "p2"}) putPicture(h, id, "thumb");
  open(2);
  // The list is requested when the profile opens, before the pane is shown, so it can be answered
  // ahead of the tap.
  int i = h.findRequest("openPhotoList");
  ASSERT_GE(i, 0);
  h.reply(i, {{"status", 1},
              {"data", json::array({{{"id", "p1"}, {"uploadType", "1"}, {"recordingDuration", "0"}},
                                    {{"id", "a1"}, {"uploadType", "2"}, {"recordingDuration", "3"}},
                                    {{"id", "v1"}, {"uploadType", "3"}, {"recordingDuration", "42"}},
                                    {{"id", "p2"}, {"uploadType", "0"}, {"recordingDuration", "0"}}})}});
  Bounds b = profile().segments().contentBounds();
  // Three quarters of the width is the middle of the right-hand one of two equal segments.
  h.app().tap(b.xMin + (b.xMax - b.xMin) * 0.75f, (b.yMin + b.yMax) / 2);  // "Uploads (4)"
  h.advance(200);
  EXPECT_TRUE(matches("profile_uploads.png"));
}

TEST_F(ProfileGolden, BobsPictureAndBar) {
  open(3);
  EXPECT_TRUE(matches("profile_bob.png"));
}

TEST_F(ProfileGolden, BobsFriendRequestPanels) {
  open(3);
  scrollToPanels();
  EXPECT_TRUE(matches("profile_bob_panels.png"));
}

TEST_F(ProfileGolden, AlicesPanelsAsAFriend) {
  // With friendStatus 3 the friend panel shows its friend state, unlike bob's pending request
  // above.
  open(2);
  scrollToPanels();
  EXPECT_TRUE(matches("profile_alice_panels.png"));
}

}  // namespace
}  // namespace qv::app::testing
