// The profile's Uploads pane on the app harness: the list request and its replies, the grid's
// rows and tiles, which touches act, pictures, audio (cached, fetched, refused, unsafe ids) and
// the one active video tile, and the pane across a visit to the viewer.
#include "app/people/profile_uploads.h"

#include <gtest/gtest.h>

#include "app/chatrooms/row_play_state.h"
#include "app/frame/image_test_support.h"
#include "app/frame/screens/image_view_params.h"
#include "app/people/upload_tile.h"
#include "platform/system/files.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/spinner.h"
#include "platform/widgets/table_view.h"
#include "profile_fixture.h"

namespace qv::app::testing {
namespace {

// Walks the tree depth first and counts Text objects, hidden ones included. A Text is a leaf worth
// 1, a Group adds up its children, and other kinds give 0.
int texts(const DisplayObject& obj) {
  if (obj.kind() == ObjectKind::Text) return 1;
  int n = 0;
  if (obj.kind() == ObjectKind::Group)
    for (const ObjectPtr& c : static_cast<const Group&>(obj).children()) n += texts(*c);
  return n;
}

// The list carries type and duration as digit strings, so upload("v1", 3, 42) yields "3" and "42".
// A duration that is left out becomes "0".
json upload(const std::string& id, int type, int duration = 0) {
  return {{"id", id}, {"uploadType", std::to_string(type)}, {"recordingDuration", std::to_string(duration)}};
}

// The row for user 8 is stored in the constructor because the profile reads its record from the
// store when it opens.
struct UploadsTest : ProfileTest {
  UploadsTest() { store(json::array({profileUser(8, "alice")})); }
  // Opens alice's profile, answers the list with `data` and shows the Uploads pane.
  void openWith(json data) {
    // The reply arrives while the Profile pane still shows, so the grid is filled before the
    // slide. The 200 ms then let the slide finish, since tiles ignore taps while it runs.
    open(8);
    answer({{"status", 1}, {"data", std::move(data)}});
    profile().segmentPressed(1);
    h.advance(200);
  }
  // ASSERT_GE returns from this helper only. The calling test runs on after a missing request,
  // with the failure recorded.
  void answer(const json& reply) {
    int i = h.findRequest("openPhotoList");
    ASSERT_GE(i, 0);
    h.reply(i, reply);
    h.settle();
  }
  ProfileUploadsPane& pane() { return *profile().uploads(); }
  // Sends a real touch through the app at the tile's centre, so hit testing and the slide's lock
  // apply. A tile that is not drawn fails here instead of being tapped.
  void tapTile(int k) {
    Group* tile = pane().drawnTile(k);
    ASSERT_NE(tile, nullptr) << k;
    Point c = centre(*tile);
    h.app().tap(c.x, c.y);
    h.settle();
  }
  std::string tileText(int k) {
    auto* t = dynamic_cast<Text*>(findByName(*pane().drawnTile(k), kUploadTileLength));
    return t ? t->text() : "<none>";
  }
  // Requires the spinner to exist, to be visible and to run, so a tile that only hides its spinner
  // counts as not spinning.
  bool spinning(int k) {
    auto* s = dynamic_cast<Spinner*>(findByName(*pane().drawnTile(k), kUploadTileVideoSpinner));
    return s && s->isVisible() && s->isRunning();
  }
  // The newest download of `file`'s media id, or -1.
  int download(const std::string& mediaid) {
    // Searches from the newest request back, because a retry sends a second request with the same
    // media id and the test must answer that one.
    for (int i = h.http().count() - 1; i >= 0; --i)
      if (h.http().request(i).url.find("mediaid=" + mediaid) != std::string::npos) return i;
    return -1;
  }
};

// The spinner doubles as the waiting state: it is null only once a successful reply has arrived,
// even an empty one, and a failed request leaves it in place.
TEST_F(UploadsTest, TheListIsAskedForOnceAtCreateAndFillsTheGridOnlyOnSuccess) {
  open(8);
  ASSERT_EQ(h.countRequests("openPhotoList"), 1);
  EXPECT_EQ(h.requestJson(h.findRequest("openPhotoList"))["vieweduserid"], 8);
  EXPECT_TRUE(pane().spinner()->isRunning());

  // Refusals, no JSON and a network error change nothing.
  int i = h.findRequest("openPhotoList");
  h.reply(i, {{"status", 0}, {"failureReason", "no"}});
  EXPECT_NE(pane().spinner(), nullptr);
  EXPECT_EQ(pane().list().rowCount(), 0);
  // Going back and waiting 400 ms covers the slide and the delay before the screen is removed, so
  // the next open builds a new pane that sends its own request.
  sceneBack(f);
  h.advance(400);
  open(8);
  h.http().respond(h.findRequest("openPhotoList"), 200, "<html>");
  EXPECT_NE(pane().spinner(), nullptr);
  sceneBack(f);
  h.advance(400);
  open(8);
  h.http().fail(h.findRequest("openPhotoList"));
  EXPECT_NE(pane().spinner(), nullptr);

  // Nothing uploaded: the spinner goes, the pane stays empty and says nothing.
  sceneBack(f);
  h.advance(400);
  open(8);
  answer({{"status", 1}, {"data", json::array()}});
  EXPECT_EQ(pane().spinner(), nullptr);
  EXPECT_EQ(pane().list().rowCount(), 0);
  EXPECT_EQ(texts(*profile().uploadsPane()), 0);
  // Four builds took place: for the refusal, the reply without JSON, the network error and the
  // empty list.
  EXPECT_EQ(h.countRequests("openPhotoList"), 4) << "one per build, never again while it stands";
}

TEST_F(UploadsTest, FourUploadsGiveTwoRowsAndTheCountComesFromTheRecord) {
  openWith(json::array({upload("p1", 1), upload("a1", 2), upload("v1", 3, 42), upload("p2", 0)}));
  ASSERT_EQ(pane().list().rowCount(), 2);
  const float side = pane().tileSide();
  // Three tiles share a row with two gaps of 1 point between them. A screen 320 wide would give
  // (320 - 2) / 3 = 106, and the third tile would start at 2 * 107 = 214.
  EXPECT_FLOAT_EQ(side, (f.look.screen.right - f.look.screen.left - 2) / 3);
  EXPECT_FLOAT_EQ(pane().list().rowHeight(0), side + 1);
  ASSERT_NE(pane().drawnTile(3), nullptr);
  EXPECT_FLOAT_EQ(pane().drawnTile(3)->x(), 0) << "the second row's tile stands at the left";
  EXPECT_FLOAT_EQ(pane().drawnTile(2)->x(), 2 * (side + 1));
  EXPECT_EQ(tileText(2), "(0:42)");
  EXPECT_EQ(profile().segments().segments()[1], "Uploads (4)") << "the record's count, not the list's";
}

// A video tile: its play image is 35% of the side, centred 10 above the tile's centre, and its
// thumbnail, downloaded after the tile was drawn, stays under the cover and the play image.
TEST_F(UploadsTest, AVideoTilesPlayImageAndCoverOverItsDownloadedThumbnail) {
  openWith(json::array({upload("v1", 3, 42)}));
  const int thumb = download("v1");
  ASSERT_GE(thumb, 0);
  ASSERT_TRUE(h.http().respond(thumb, 200, test::jpegBytes()));
  Group& tile = *pane().drawnTile(0);
  const float side = pane().tileSide();
  DisplayObject* play = findByName(tile, kUploadTileVideoPlay);
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->isVisible());
  const Bounds p = play->contentBounds(), t = tile.contentBounds();
  EXPECT_NEAR(p.width(), 0.35f * side, 0.01);
  EXPECT_NEAR((p.yMin + p.yMax) / 2, t.yMin + side / 2 - 10, 0.01);
  const size_t picture = tile.indexOf(findByName(tile, kUploadTileThumbnail));
  ASSERT_LT(picture, tile.numChildren());
  EXPECT_EQ(dynamic_cast<Image&>(*tile.child(picture)).baseDir(), BaseDir::Caches);
  auto* cover = dynamic_cast<Image*>(tile.child(picture + 1).get());
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->file(), "assets/videoCover.png");
  EXPECT_GT(tile.indexOf(play), picture);
}

TEST_F(UploadsTest, OnlyATouchThatBeganOnATileActsAndNotDuringASlide) {
  openWith(json::array({upload("p1", 1)}));
  // The free space of the row.
  Bounds row = pane().list().rowGroup(0)->contentBounds();
  // With one tile in a row of three, a point 10 inside the right edge lies beyond the tile but
  // still on the row.
  h.app().tap(row.xMax - 10, (row.yMin + row.yMax) / 2);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);
  // A touch that turns into a scroll.
  Point c = centre(*pane().drawnTile(0));
  h.app().drag(c, {c.x, c.y + 60});
  h.advance(600);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);
  // During the slide back to the Profile pane.
  profile().segmentPressed(0);
  // Stops halfway through the 200 ms slide, so the tap below falls while the panes are moving.
  h.advance(100);
  pane().list().setContentOffset(0);
  tapTile(0);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);
  profile().segmentPressed(1);
  h.advance(200);
  // The same tap now opens the viewer, which shows that the slide was what held back the earlier
  // one.
  tapTile(0);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kFullScreenImageScene);
  EXPECT_EQ(h.screen(kFullScreenImageScene).enterParams,
            (json{{"imageid", "p1"}, {"ownerUsername", "alice"}}));
}

TEST_F(UploadsTest, AudioPlaysFromTheCachesOrAfterA200AndUnsafeIdsFetchNothing) {
  ASSERT_TRUE(files::write(h.cachesPath("a1.3gp"), "clip"));
  openWith(json::array({upload("a1", 2), upload("a2", 2), upload("../x", 2)}));
  // Taken after the list request, so that only requests caused by tiles can change the count.
  const int before = h.http().count();
  tapTile(0);
  ASSERT_EQ(h.sound().sounds.size(), 1u);
  EXPECT_EQ(h.sound().sounds[0].file, h.cachesPath("a1.3gp"));
  EXPECT_EQ(h.sound().sounds[0].volume, 1.0);
  EXPECT_EQ(h.http().count(), before) << "cached: no request";

  tapTile(1);
  int d = download("a2");
  ASSERT_GE(d, 0);
  EXPECT_EQ(h.http().request(d).url.find("imagetype"), std::string::npos);
  h.http().respond(d, 404, "gone");
  h.settle();
  EXPECT_EQ(h.sound().sounds.size(), 1u) << "a 404 plays nothing";
  // The body of a 404 must not be kept under the clip's name, or the next tap would find it in the
  // caches and play it.
  EXPECT_FALSE(files::exists(h.cachesPath("a2.3gp")));
  // Nothing was cached, so this tap sends a second request, and download("a2") finds that newer
  // one.
  tapTile(1);
  h.http().respond(download("a2"), 200, "clip");
  h.settle();
  ASSERT_EQ(h.sound().sounds.size(), 2u);
  EXPECT_EQ(h.sound().sounds[1].file, h.cachesPath("a2.3gp"));

  const int count = h.http().count();
  // The id "../x" would lead out of the caches folder if it were used in a path, so the tap
  // neither fetches nor plays.
  tapTile(2);
  EXPECT_EQ(h.http().count(), count) << "an id that cannot name a file is never fetched";
  EXPECT_EQ(h.sound().sounds.size(), 2u);
}

TEST_F(UploadsTest, OneVideoTileIsActiveAndAResetTilesLateDownloadPlaysNothing) {
  ASSERT_TRUE(files::write(h.cachesPath("v3.mp4"), "video"));
  openWith(json::array({upload("v1", 3, 42), upload("v2", 3, 5), upload("v3", 3, 7)}));
  tapTile(0);
  EXPECT_EQ(tileText(0), "Loading");
  EXPECT_TRUE(spinning(0));
  // The index is kept because this download is answered only after another tile has become active.
  const int first = download("v1");
  ASSERT_GE(first, 0);

  // Activating the second tile puts the first back to its length, (0:42), and stops its spinner,
  // although the first download is still open.
  tapTile(1);  // the second while the first loads
  EXPECT_EQ(tileText(0), "(0:42)");
  EXPECT_FALSE(spinning(0));
  EXPECT_EQ(tileText(1), "Loading");
  h.http().respond(first, 200, "video");
  h.settle();
  EXPECT_TRUE(h.media().video.played().empty()) << "the reset tile's download plays nothing";

  h.http().respond(download("v2"), 200, "video");
  h.settle();
  ASSERT_EQ(h.media().video.played().size(), 1u);
  EXPECT_EQ(tileText(1), "Playing");
  // Closing the player returns the tile from "Playing" to its own length, 5 seconds shown as
  // (0:05).
  h.media().video.close();
  h.settle();
  EXPECT_EQ(tileText(1), "(0:05)");

  tapTile(2);  // cached: plays at once
  EXPECT_EQ(tileText(2), "Playing");
  EXPECT_EQ(h.media().video.played().size(), 2u);
}

// Leaving for the viewer cancels the request but keeps the pane. The return does not ask again, so
// the spinner stays and the request count remains 1.
TEST_F(UploadsTest, TheViewerCancelsAPendingListAndTheReturnShowsThePaneAsLeft) {
  open(8);
  int i = h.findRequest("openPhotoList");
  profile().segmentPressed(1);
  h.advance(200);
  sceneOpen(f, kFullScreenImageScene, ImageViewParams{.imageid = "1", .ownerUsername = "alice"});
  h.advance(200);
  EXPECT_TRUE(h.http().isCancelled(i));
  sceneBack(f);
  h.advance(200);
  EXPECT_EQ(profile().showingPane(), ProfileViewScene::Pane::Uploads);
  ASSERT_NE(profile().uploads(), nullptr);
  EXPECT_NE(pane().spinner(), nullptr) << "still waiting, as it was left";
  EXPECT_EQ(h.countRequests("openPhotoList"), 1);
}

}  // namespace
}  // namespace qv::app::testing
