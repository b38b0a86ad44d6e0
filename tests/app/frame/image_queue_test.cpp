#include "app/frame/image_queue.h"

#include <gtest/gtest.h>

#include "app/frame/image_cache.h"
#include "image_test_support.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using test::AppHarness;
using test::jpegBytes;
using test::queryValue;

class ImageQueue : public ::testing::Test {
 protected:
  void SetUp() override { h.signIn(7, "secret-token"); }

  // Asks the harness each time instead of keeping a reference, so that after restartFrame a test
  // gets the new frame.
  Frame& f() { return h.frame(); }
  test::FakeHttpClient& http() { return h.http(); }
  ImageDownloadState& state() { return f().imageDownloadState; }
  std::string mediaId(int i) { return queryValue(http().request(i).url, "mediaid"); }
  // A group on the stage, as a row would be.
  GroupPtr row() {
    auto g = Group::make();
    h.app().stage().scenesLayer()->insert(g);
    return g;
  }
  // The picture a row makes from loadImage's answer, placed and outlined as an avatar.
  std::shared_ptr<Image> show(Group& g, const ImageSource& src, float left, float top, float side) {
    auto img = Image::make(h.directories(), src.file, src.dir, side, side);
    img->setStroke(Paint::solid(rgb(0, 0, 0, 50)), 2);
    // With this anchor, left and top are the picture's corner; a picture without it is placed by
    // its centre.
    img->setReferencePoint(Anchor::TopLeft);
    img->setPosition(left, top);
    g.insert(img);
    return img;
  }

  AppHarness h;
};

TEST_F(ImageQueue, NoImageIdGivesTheDefaultPictureForEveryKind) {
  for (const char* kind : {"thumb", "highResThumb", "main"}) {
    ImageSource s = loadImage(f(), "0", kind);
    EXPECT_EQ(s.file, kDefaultProfileImage);
    EXPECT_EQ(s.dir, BaseDir::Resources);
    EXPECT_EQ(s.state, ImageState::Cached);
    // No file is awaited, since the default picture is the final answer and nothing will replace
    // it.
    EXPECT_FALSE(s.awaitedFile);
  }
  EXPECT_EQ(http().count(), 0);
  EXPECT_TRUE(state().imageDownloadQueue.empty());
  // Both bundled pictures must really load, or every fallback would show a broken image.
  EXPECT_FALSE(Image::make(h.directories(), kDefaultProfileImage)->failed());
  EXPECT_FALSE(Image::make(h.directories(), kDownloadPlaceholder)->failed());
}

TEST_F(ImageQueue, CacheHitSendsNothing) {
  test::putInCache(h.directories(), "u3_thumb.jpg", jpegBytes());
  ImageSource s = loadImage(f(), "u3", "thumb");
  EXPECT_EQ(s.file, "u3_thumb.jpg");
  EXPECT_EQ(s.dir, BaseDir::Caches);
  EXPECT_EQ(s.state, ImageState::Cached);
  EXPECT_EQ(http().count(), 0);
  EXPECT_TRUE(state().imageDownloadQueue.empty());
}

TEST_F(ImageQueue, MissingPictureIsFetchedFromTheMediaEndpointWithEncodedValues) {
  // The token holds characters with a meaning in a query: an unescaped & would end the value
  // early, and + could be read as a space. So + must become %2B, & %26, = %3D, / %2F and the space
  // %20.
  h.signIn("12", "t+k&n=1/ z");
  ImageSource s = loadImage(f(), "m-1_A", "thumb");
  EXPECT_EQ(s.file, kDownloadPlaceholder);
  EXPECT_EQ(s.dir, BaseDir::Resources);
  EXPECT_TRUE(s.downloading());
  EXPECT_EQ(s.awaitedFile, "m-1_A_thumb.jpg");
  ASSERT_EQ(http().count(), 1);
  const HttpRequest& r = http().request(0);
  EXPECT_EQ(r.method, HttpRequest::Method::Get);
  EXPECT_EQ(r.url,
            std::string(AppHarness::kService) +
                "/api/viewMedia104.php?userid=12&token=t%2Bk%26n%3D1%2F%20z&mediaid=m-1_A&imagetype=thumb");
  EXPECT_EQ(r.downloadPath, test::cachesFile(h.directories(), "m-1_A_thumb.jpg"));

  ASSERT_TRUE(http().respond(0, 200, jpegBytes()));
  // The answer was stored under the awaited name, so the same call now finds it and sends nothing.
  ImageSource again = loadImage(f(), "m-1_A", "thumb");
  EXPECT_EQ(again.state, ImageState::Cached);
  EXPECT_EQ(again.file, "m-1_A_thumb.jpg");
  EXPECT_EQ(http().count(), 1);
  EXPECT_EQ(state().concurrentImageDownloads, 0);
}

TEST_F(ImageQueue, TenMissingThumbnailsStartOneThenTheNewestFour) {
  // The first call finds the queue idle and starts t1 at once; the other nine wait for the next
  // pass.
  for (int i = 1; i <= 10; ++i) loadImage(f(), "t" + std::to_string(i), "thumb");
  ASSERT_EQ(http().count(), 1);
  EXPECT_EQ(mediaId(0), "t1");
  EXPECT_EQ(state().imageDownloadQueueProcessing, 1);

  h.advance(199);
  EXPECT_EQ(http().count(), 1);
  h.advance(1);  // the pass at 200 ms fills the four places, newest first
  // t1 still holds one of the four places, so the pass starts only three: t10, t9 and t8.
  ASSERT_EQ(http().count(), 4);
  EXPECT_EQ(mediaId(1), "t10");
  EXPECT_EQ(mediaId(2), "t9");
  EXPECT_EQ(mediaId(3), "t8");

  // One ended: the next pass starts the newest waiting one; two ended: two more.
  http().respond(0, 200, jpegBytes());
  EXPECT_EQ(http().count(), 4);  // nothing starts between passes
  h.advance(200);
  ASSERT_EQ(http().count(), 5);
  EXPECT_EQ(mediaId(4), "t7");
  http().respond(1, 200, jpegBytes());
  // A failed download frees its place just as an answered one does, so this pass can start two.
  http().fail(2);
  h.advance(200);
  ASSERT_EQ(http().count(), 7);
  EXPECT_EQ(mediaId(5), "t6");
  EXPECT_EQ(mediaId(6), "t5");
  EXPECT_EQ(state().concurrentImageDownloads, 4);

  // Each round ends one download and runs one pass, which starts one more: 7 + 3 makes 10.
  for (int round = 0; round < 3; ++round) {
    http().respond(http().pending().front(), 200, jpegBytes());
    h.advance(200);
  }
  ASSERT_EQ(http().count(), 10);
  EXPECT_EQ(mediaId(7), "t4");
  EXPECT_EQ(mediaId(8), "t3");
  EXPECT_EQ(mediaId(9), "t2");

  // Nothing waits: the pass after the last start finds nothing and the loop goes quiet, then
  // starts again at once with the next request.
  h.advance(200);
  EXPECT_EQ(state().imageDownloadQueueProcessing, 0);
  for (int i : http().pending()) http().respond(i, 200, jpegBytes());
  loadImage(f(), "t11", "thumb");
  // The eleventh request went out without moving the clock, because the idle queue does not wait
  // for a pass.
  ASSERT_EQ(http().count(), 11);
  EXPECT_EQ(mediaId(10), "t11");
}

TEST_F(ImageQueue, OneDownloadReplacesEveryPlaceholderInItsPlace) {
  auto g1 = row();
  auto behind = g1->add<Rect>(0, 0, 320, 45);
  ImageSource s1 = loadImage(f(), "pic", "thumb");
  auto p1 = show(*g1, s1, 5, 3.5f, 38);
  p1->name = "avatar";
  imageReplacement(f(), "pic", "thumb", p1);
  auto above = g1->add<Rect>(0, 0, 10, 10);

  // A second row of the same picture: no second download. Its placeholder is centred, see-through
  // and asks for a red outline.
  auto g2 = row();
  g2->setPosition(0, 100);
  ImageSource s2 = loadImage(f(), "pic", "thumb");
  auto p2 = Image::make(h.directories(), s2.file, s2.dir, 35, 35);
  p2->setPosition(200, 20);  // centre: top-left at (182.5, 2.5)
  p2->setAlpha(0.3f);
  p2->setStroke(Paint::solid(rgb(0, 0, 0, 50)), 1);
  g2->insert(p2);
  imageReplacement(f(), "pic", "thumb", p2, rgb(255, 0, 0));

  // A placeholder taken off its row (the row drawn again) and one whose row is gone are skipped.
  auto g3 = row();
  auto p3 = show(*g3, loadImage(f(), "pic", "thumb"), 0, 0, 20);
  imageReplacement(f(), "pic", "thumb", p3);
  p3->removeSelf();
  {
    auto g4 = Group::make();
    auto p4 = show(*g4, loadImage(f(), "pic", "thumb"), 0, 0, 20);
    imageReplacement(f(), "pic", "thumb", p4);
  }
  ASSERT_EQ(http().count(), 1);

  ASSERT_TRUE(http().respond(0, 200, jpegBytes()));

  EXPECT_EQ(p1->parent(), nullptr);
  ASSERT_EQ(g1->numChildren(), 3u);
  EXPECT_EQ(g1->child(0), behind);
  EXPECT_EQ(g1->child(2), above);  // what was drawn over the placeholder stays over the picture
  auto* r1 = dynamic_cast<Image*>(g1->child(1).get());
  ASSERT_NE(r1, nullptr);
  EXPECT_FALSE(r1->failed());
  EXPECT_EQ(r1->file(), "pic_thumb.jpg");
  EXPECT_EQ(r1->baseDir(), BaseDir::Caches);
  EXPECT_EQ(r1->name, "avatar");
  Bounds b1 = r1->contentBounds();
  EXPECT_FLOAT_EQ(b1.xMin, 5);
  EXPECT_FLOAT_EQ(b1.yMin, 3.5f);
  EXPECT_FLOAT_EQ(b1.width(), 38);
  EXPECT_FLOAT_EQ(r1->strokeWidth(), 2);
  EXPECT_EQ(r1->stroke(), Paint::solid(rgb(0, 0, 0, 50)));

  EXPECT_EQ(p2->parent(), nullptr);
  ASSERT_EQ(g2->numChildren(), 1u);
  auto* r2 = dynamic_cast<Image*>(g2->child(0).get());
  ASSERT_NE(r2, nullptr);
  Bounds b2 = r2->contentBounds();
  EXPECT_FLOAT_EQ(b2.xMin, 182.5f);
  EXPECT_FLOAT_EQ(b2.yMin, 102.5f);
  EXPECT_FLOAT_EQ(b2.height(), 35);
  EXPECT_FLOAT_EQ(r2->alpha(), 1);
  EXPECT_FLOAT_EQ(r2->strokeWidth(), 1);
  EXPECT_EQ(r2->stroke(), Paint::solid(rgb(255, 0, 0)));

  EXPECT_EQ(g3->numChildren(), 0u);
  EXPECT_TRUE(state().imageDownloadReplacementQueue.empty());
}

TEST_F(ImageQueue, RowsDrawnAgainAndAgainKeepTheWaitingListSmall) {
  // A list scrolled up and down while a picture is on its way: every drawing registers a new
  // placeholder and the old row goes away. Only the live ones are kept, and they are replaced.
  std::vector<GroupPtr> live;
  for (int i = 0; i < 400; ++i) {
    // Only i = 0, 100, 200 and 300 make rows that stay, on the stage and in live; the other 396
    // groups are gone when their iteration ends.
    auto g = i % 100 == 0 ? row() : Group::make();
    show(*g, loadImage(f(), "scroll", "thumb"), 0, 0, 38);
    imageReplacement(f(), "scroll", "thumb", std::static_pointer_cast<Image>(g->child(0)));
    if (i % 100 == 0) live.push_back(g);
  }
  // Far fewer than the 400 registered, so entries of vanished rows are dropped while the download
  // is still running. The bound leaves open exactly when that happens.
  EXPECT_LT(state().imageDownloadReplacementQueue.size(), 200u);
  ASSERT_EQ(http().count(), 1);
  http().respond(0, 200, jpegBytes());
  for (auto& g : live) EXPECT_EQ(static_cast<Image*>(g->child(0).get())->file(), "scroll_thumb.jpg");
}

TEST_F(ImageQueue, HighResolutionShowsTheCachedThumbnailUntilItArrives) {
  test::putInCache(h.directories(), "u1_thumb.jpg", jpegBytes(8, 8));
  ImageSource s = loadImage(f(), "u1", "highResThumb");
  EXPECT_EQ(s.file, "u1_thumb.jpg");
  EXPECT_EQ(s.dir, BaseDir::Caches);
  EXPECT_TRUE(s.downloading());
  // The thumbnail is a usable picture, so no awaited file is named although a download runs;
  // callers must ask downloading() instead.
  EXPECT_FALSE(s.awaitedFile);
  ASSERT_EQ(http().count(), 1);
  EXPECT_EQ(queryValue(http().request(0).url, "imagetype"), "highResThumb");

  auto g = row();
  auto shown = show(*g, s, 5, 50, 310);
  imageReplacement(f(), "u1", "highResThumb", shown);
  http().respond(0, 200, jpegBytes(64, 64, QColor(0, 0, 255)));
  ASSERT_EQ(g->numChildren(), 1u);
  auto* big = dynamic_cast<Image*>(g->child(0).get());
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->file(), "u1_highResThumb.jpg");
  // 64 pixels instead of the thumbnail's 8 prove that the new file is shown, while the displayed
  // width stays 310.
  EXPECT_EQ(big->naturalSize().width, 64);
  EXPECT_FLOAT_EQ(big->width(), 310);
  EXPECT_EQ(loadImage(f(), "u1", "highResThumb").state, ImageState::Cached);

  // Without a thumbnail the placeholder stands in, awaiting the large file.
  ImageSource none = loadImage(f(), "u2", "highResThumb");
  EXPECT_EQ(none.file, kDownloadPlaceholder);
  EXPECT_EQ(none.awaitedFile, "u2_highResThumb.jpg");
}

TEST_F(ImageQueue, FailedDownloadIsNotTriedAgainInThisRun) {
  struct Case {
    const char* id;
    int status;  // 0: the exchange fails below HTTP
    std::string body = "<html>not here</html>";
  };
  // A 200 whose body is no picture (a page, nothing, a cut JPEG) counts as a failure too.
  for (const Case& c : {Case{"f0", 0}, Case{"f404", 404}, Case{"f500", 500}, Case{"f200", 200},
                        Case{"fempty", 200, ""}, Case{"fcut", 200, jpegBytes(32, 32).substr(0, 40)}}) {
    SCOPED_TRACE(c.id);
    int n = http().count();
    auto g = row();
    auto p = show(*g, loadImage(f(), c.id, "thumb"), 0, 0, 38);
    imageReplacement(f(), c.id, "thumb", p);
    ASSERT_EQ(http().count(), n + 1);
    if (c.status == 0)
      http().fail(n, "timeout");
    else
      http().respond(n, c.status, c.body);
    EXPECT_EQ(state().concurrentImageDownloads, 0);
    EXPECT_FALSE(files::exists(test::cachesFile(h.directories(), std::string(c.id) + "_thumb.jpg")));
    EXPECT_EQ(p->parent(), g.get());  // still the placeholder

    h.advance(1000);
    ImageSource later = loadImage(f(), c.id, "thumb");
    EXPECT_EQ(later.file, kDownloadPlaceholder);
    EXPECT_TRUE(later.downloading());
    EXPECT_EQ(http().count(), n + 1);
  }

  // The next run asks again.
  h.restartFrame();
  h.signIn();
  for (const char* id : {"f404", "f200"}) {
    loadImage(h.frame(), id, "thumb");
    h.advance(kImageQueuePassMs);
    EXPECT_EQ(mediaId(http().count() - 1), id);
  }
}

TEST_F(ImageQueue, AfterClearingTheCacheFetchedPicturesShowThePlaceholder) {
  loadImage(f(), "c1", "thumb");
  http().respond(0, 200, jpegBytes());
  ASSERT_EQ(loadImage(f(), "c1", "thumb").state, ImageState::Cached);
  EXPECT_GT(getCacheSize(h.directories()), 0);

  clearCache(h.directories());
  EXPECT_EQ(getCacheSize(h.directories()), 0);
  // Time for several passes, so a second request would have shown up by now.
  h.advance(1000);
  ImageSource s = loadImage(f(), "c1", "thumb");
  EXPECT_EQ(s.file, kDownloadPlaceholder);
  EXPECT_TRUE(s.downloading());
  // The queue remembers that c1 was asked for, and an emptied cache does not make it ask again in
  // the same run.
  EXPECT_EQ(http().count(), 1);
}

TEST_F(ImageQueue, DownloadsStartedOnTheSignInScreenUseItsEndpointAndTheSameFile) {
  h.addScreen(kLoginScene);
  h.addScreen(kMainScene);
  h.scenes().gotoScene(kLoginScene);
  h.settle();

  for (int i = 1; i <= 5; ++i) loadImage(f(), "s" + std::to_string(i), "thumb");
  h.advance(200);
  // s1 starts at once and the pass adds s5, s4 and s3, which leaves s2 waiting.
  ASSERT_EQ(http().count(), 4);
  EXPECT_EQ(http().request(0).url,
            std::string(AppHarness::kService) + "/api/api101_loginScreenimage.php?imageid=s1");
  EXPECT_EQ(http().request(0).downloadPath, test::cachesFile(h.directories(), "s1_thumb.jpg"));
  EXPECT_EQ(queryValue(http().request(1).url, "imageid"), "s5");
  // On the sign-in screen the address carries no token.
  EXPECT_EQ(queryValue(http().request(1).url, "token"), "<none>");
  http().respond(0, 200, jpegBytes());

  // The one still waiting starts after the sign-in screen has gone: the media endpoint.
  h.scenes().gotoScene(kMainScene);
  h.settle();
  h.advance(200);
  ASSERT_EQ(http().count(), 5);
  // The endpoint is chosen when a download starts, not when it is queued: s2 was queued on the
  // sign-in screen.
  EXPECT_NE(http().request(4).url.find("/api/viewMedia104.php?"), std::string::npos);
  EXPECT_EQ(mediaId(4), "s2");

  ImageSource s = loadImage(f(), "s1", "thumb");
  EXPECT_EQ(s.state, ImageState::Cached);
  EXPECT_EQ(s.file, "s1_thumb.jpg");
  EXPECT_EQ(http().count(), 5);
}

TEST_F(ImageQueue, IdsThatAreNotMediaIdsAreNeverFetched) {
  // Ids become part of file names and addresses, so path parts, escapes, an empty id and one of 65
  // characters must all be refused.
  for (const std::string& bad : std::vector<std::string>{"../../documents/userData", "a/b", "..", "x y",
                                                         "%2e%2e", "", std::string(65, 'a')}) {
    SCOPED_TRACE(bad);
    ImageSource s = loadImage(f(), bad, "thumb");
    EXPECT_EQ(s.file, kDownloadPlaceholder);
    EXPECT_EQ(s.dir, BaseDir::Resources);
    EXPECT_FALSE(s.awaitedFile);
    auto g = row();
    auto p = show(*g, s, 0, 0, 38);
    imageReplacement(f(), bad, "thumb", p);
    // Calls the queue directly, so the id has to be refused here as well and not only in
    // loadImage.
    queueImageDownload(f(), bad, "x.jpg", "thumb");
  }
  // The id is valid this time; the file name alone, with its step out of the directory, must stop
  // the download.
  queueImageDownload(f(), "ok", "../ok_thumb.jpg", "thumb");
  h.advance(1000);
  EXPECT_EQ(http().count(), 0);
  EXPECT_TRUE(state().imageDownloadQueue.empty());
  EXPECT_TRUE(state().imageDownloadReplacementQueue.empty());
}

TEST_F(ImageQueue, ANewFrameCancelsTheDownloadsOfTheOldOne) {
  loadImage(f(), "d1", "thumb");
  loadImage(f(), "d2", "thumb");
  h.advance(200);
  // d1 started at once and d2 with the pass, so both are in flight when the frame is replaced.
  ASSERT_EQ(http().count(), 2);
  h.restartFrame();
  EXPECT_TRUE(http().isCancelled(0));
  EXPECT_TRUE(http().isCancelled(1));
  h.advance(1000);  // no pass of the old frame runs
  EXPECT_EQ(http().count(), 2);
}

}  // namespace
}  // namespace qv::app
