/*
 * Checks the full screen picture viewer and the fitting rule it relies on. Opening the screen with
 * a picture id and an owner leads to one of three paths: a cached file is shown at once, an id
 * that names no picture shows the default image, and a missing file is downloaded under a spinner.
 * The scene object outlives a visit, so what one opening left behind affects the next. Tests
 * answer downloads by request index, in the order they were sent.
 */
#include "app/frame/full_screen_image.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/navigation.h"
#include "app/frame/picture_fit.h"
#include "app/frame/report_dialog.h"
#include "image_test_support.h"
#include "platform/widgets/spinner.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

// Width is limited first, then height, both keeping the proportions. 640 x 1760 is halved to 320 x
// 880 and halved again to 160 x 440. 300 x 900 already fits the width, so the height alone scales
// it, and 100 x 100 stays as it is.
TEST(PictureFit, DownToTheWidthThenTheHeightNeverUp) {
  struct Case {
    Size natural, fitted;
  } cases[] = {
      {{1000, 500}, {320, 160}},
      {{100, 100}, {100, 100}},
      {{300, 900}, {300.f * 440 / 900, 440}},
      {{640, 1760}, {160, 440}},
  };
  for (const Case& c : cases) {
    Size s = fitPicture(c.natural, 320, 440);
    EXPECT_FLOAT_EQ(s.width, c.fitted.width) << c.natural.width << "x" << c.natural.height;
    EXPECT_FLOAT_EQ(s.height, c.fitted.height) << c.natural.width << "x" << c.natural.height;
  }
}

struct ViewerTest : ::testing::Test {
  test::AppHarness h;
  // Bound from h, so it must stay declared after it.
  Frame& f = h.frame();

  // The screen "before" is opened first so that leave() has somewhere to go back to.
  void SetUp() override {
    h.signIn();
    registerScreen<FullScreenImageScene>(f);
    h.addScreen("before");
    sceneOpen(f, "before");
    h.advance(400);
  }
  // The result of find is dereferenced and cast unchecked, so call this after the viewer has been
  // opened.
  FullScreenImageScene& viewer() {
    return static_cast<FullScreenImageScene&>(*h.scenes().find(kFullScreenImageScene));
  }
  void open(const char* id, const char* owner) {
    sceneOpen(f, kFullScreenImageScene, ImageViewParams{id, owner});
    h.advance(400);
  }
  void leave() {
    sceneBack(f);
    h.advance(400);
  }
  // Counts the requests made so far, answered or not, so the number never falls during a test.
  int downloads() {
    int n = 0;
    for (int i = 0; i < h.http().count(); ++i)
      if (h.http().request(i).url.find("viewMedia") != std::string::npos) ++n;
    return n;
  }
  std::string title() { return viewer().title() ? viewer().title()->text() : "<none>"; }
};

TEST_F(ViewerTest, ACachedPictureIsFittedCentredAndSentNowhere) {
  test::putInCache(h.platform().directories, "pic1.jpg", test::jpegBytes(1000, 500));
  open("pic1", "alice");
  auto* pic = dynamic_cast<Image*>(viewer().picture().get());
  ASSERT_NE(pic, nullptr);
  const ScreenFrame& s = f.look.screen;
  EXPECT_FLOAT_EQ(pic->width(), s.right);
  // The 1000 x 500 picture is limited by the width, so its height is half of that.
  EXPECT_FLOAT_EQ(pic->height(), s.right / 2);
  EXPECT_FLOAT_EQ(pic->x(), (s.left + s.right) / 2);
  // The picture is centred between the header's lower edge and the bottom of the screen, not on
  // the whole screen.
  EXPECT_FLOAT_EQ(pic->y(), f.look.contentTop + (s.bottom - f.look.contentTop) / 2);
  EXPECT_NE(viewer().gesture(), nullptr);
  EXPECT_EQ(title(), "alice");
  EXPECT_EQ(downloads(), 0);
  // Multitouch belongs to the visit: it is on while the viewer is open and off again after
  // leaving.
  EXPECT_TRUE(h.app().stage().multitouch());
  leave();
  EXPECT_FALSE(h.app().stage().multitouch());
}

// Compares pointers, not looks: reopening the same id and owner must keep the very same picture
// and title objects, so a scale and position set in the first visit are still there.
TEST_F(ViewerTest, TheSamePictureAgainKeepsItsTitleAndZoom) {
  test::putInCache(h.platform().directories, "pic1.jpg", test::jpegBytes(100, 100));
  open("pic1", "alice");
  auto first = viewer().picture();
  auto firstTitle = viewer().title();
  first->setScale(3, 3);
  first->setPosition(10, 20);
  leave();
  open("pic1", "alice");
  EXPECT_EQ(viewer().picture(), first);
  EXPECT_EQ(viewer().title(), firstTitle);
  EXPECT_FLOAT_EQ(first->xScale(), 3);
  EXPECT_FLOAT_EQ(first->x(), 10);
}

// An id of "0" and one made of path parts both end in the default image, 100 wide, without a
// gesture and without a download.
TEST_F(ViewerTest, NoPictureShowsTheDefaultAndChangesOnlyTheTitle) {
  for (const char* id : {"0", "../../etc/passwd"}) {
    SCOPED_TRACE(id);
    open(id, "carol");
    auto* pic = dynamic_cast<Image*>(viewer().picture().get());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->file(), kDefaultProfileImage);
    EXPECT_FLOAT_EQ(pic->width(), 100);
    EXPECT_EQ(viewer().gesture(), nullptr);
    leave();
  }
  // With the id unchanged and another owner, the title is replaced while the picture object stays.
  open("0", "carol");
  auto shown = viewer().picture();
  leave();
  open("0", "dave");
  EXPECT_EQ(title(), "dave");
  EXPECT_EQ(viewer().picture(), shown);
  EXPECT_EQ(downloads(), 0);
  EXPECT_EQ(h.app().stage().overlayLayer()->numChildren(), 0u);

  // The report button reports what is shown, "0" included.
  ASSERT_TRUE(h.app().tapOn("titlebarRightButtonBackground"));
  ASSERT_NE(f.reportDialog, nullptr);
  EXPECT_EQ(f.reportDialog->username(), "dave");
  h.advance(200);
  ASSERT_TRUE(h.app().tapOn("Nudity"));
  EXPECT_EQ(h.requestJson(h.findRequest("reportMedia"))["accessid"], "0");
}

TEST_F(ViewerTest, AMissingPictureDownloadsUnderASpinnerAndOnlyAPictureStays) {
  open("pic2", "bob");
  ASSERT_NE(viewer().spinner(), nullptr);
  EXPECT_TRUE(viewer().spinner()->isRunning());
  EXPECT_FLOAT_EQ(viewer().spinner()->contentBounds().width(), 90);
  EXPECT_EQ(viewer().picture(), nullptr);
  ASSERT_EQ(downloads(), 1);
  const std::string url = h.http().last().url;
  EXPECT_EQ(test::queryValue(url, "mediaid"), "pic2");
  EXPECT_EQ(test::queryValue(url, "imagetype"), "main");

  // A body that is no picture is not kept, and the spinner turns on.
  h.http().respond(0, 200, "<html>not a picture</html>");
  EXPECT_FALSE(files::exists(test::cachesFile(h.platform().directories, "pic2.jpg")));
  EXPECT_NE(viewer().spinner(), nullptr);

  // Another picture, then this one again: one more try.
  leave();
  open("pic3", "bob");
  h.http().respond(1, 404, "missing");
  EXPECT_FALSE(files::exists(test::cachesFile(h.platform().directories, "pic3.jpg")));
  leave();
  open("pic2", "bob");
  // Neither the body that was no picture nor the 404 left a file behind, so opening pic2 again has
  // to send a third request.
  ASSERT_EQ(downloads(), 3);
  h.http().respond(2, 200, test::jpegBytes(1000, 500));
  EXPECT_TRUE(files::exists(test::cachesFile(h.platform().directories, "pic2.jpg")));
  EXPECT_EQ(viewer().spinner(), nullptr);
  ASSERT_NE(viewer().picture(), nullptr);
  EXPECT_FLOAT_EQ(viewer().picture()->width(), f.look.screen.right);
  // The header lies over the picture.
  EXPECT_EQ(viewer().view().children().back()->name, "mainHeaderContainer");
}

TEST_F(ViewerTest, ADownloadEndingAfterAnotherPictureShowsNothing) {
  open("pic4", "bob");
  // Held weakly so that the test does not keep the spinner alive; expiry then proves that the
  // screen let go of it.
  std::weak_ptr<DisplayObject> firstSpinner = viewer().spinner();
  leave();
  open("0", "bob");
  EXPECT_TRUE(firstSpinner.expired());
  // Leaving does not cancel the download. Its reply still fills the cache but must not replace the
  // picture now on show.
  h.http().respond(0, 200, test::jpegBytes(50, 50));
  EXPECT_EQ(dynamic_cast<Image&>(*viewer().picture()).file(), kDefaultProfileImage);
  EXPECT_EQ(viewer().spinner(), nullptr);
  // The file it fetched serves the next opening.
  leave();
  open("pic4", "bob");
  EXPECT_EQ(dynamic_cast<Image&>(*viewer().picture()).file(), "pic4.jpg");
  EXPECT_EQ(downloads(), 1);
}

}  // namespace
}  // namespace qv::app
