// The uploads library in the managing mode, one picture per tab: the Public tab of a picture, an
// audio clip and a video (with the badges, the play image and the length), then the Friends and
// the Private tab of one picture each, the thumbnails in the cache.
#include <gtest/gtest.h>

#include <QColor>
#include <map>
#include <string>

#include "app/frame/image_test_support.h"
#include "platform/widgets/segmented_control.h"
#include "support/harness.h"
#include "upload_manager_fixture.h"

namespace qv::app::testing {
namespace {

TEST(UploadManagerGolden, TheThreeTabsOfTheManagingMode) {
  UploadManagerFixture f;
  test::putInCache(f.h.directories(), "pubPic_thumb.jpg", test::jpegBytes(64, 64, QColor(220, 120, 60)));
  test::putInCache(f.h.directories(), "pubVid_thumb.jpg", test::jpegBytes(64, 64, QColor(70, 150, 90)));
  test::putInCache(f.h.directories(), "friendsPic_thumb.jpg", test::jpegBytes(64, 64, QColor(90, 110, 200)));
  test::putInCache(f.h.directories(), "privatePic_thumb.jpg", test::jpegBytes(64, 64, QColor(200, 180, 60)));
  f.addUpload(1, "pubPic", 1, 1);
  f.addUpload(2, "pubAudio", 1, 2, 12);
  f.addUpload(3, "pubVid", 1, 3, 65);
  f.addUpload(4, "friendsPic", 2, 1);
  f.addUpload(5, "privatePic", 3, 1);
  UploadManagerScene& s = f.openMode(0);
  const char* pictures[] = {"people/upload_manager_public.png", "people/upload_manager_friends.png",
                            "people/upload_manager_private.png"};
  for (int tab = 1; tab <= 3; ++tab) {
    if (tab > 1) {
      SegmentedControl& tabs = s.tabs();
      Point p = tabs.localToContent({tabs.localBounds().width() / 3 * (static_cast<float>(tab) - 0.5f), 10});
      f.h.app().tap(p.x, p.y);
      f.h.advance(300);
    }
    ASSERT_EQ(s.currentUploadTab(), tab);
    EXPECT_TRUE(test::comparePng(f.h.app().render(), test::goldenPath(pictures[tab - 1]), 2, 0.002))
        << pictures[tab - 1];
  }
}

// The thumbnails downloaded after the tiles were drawn: the video's cover, play image and length
// and every tile's badges are drawn over them.
TEST(UploadManagerGolden, DownloadedThumbnailsUnderTheBadges) {
  UploadManagerFixture f;
  f.addUpload(1, "pubPic", 1, 1);
  f.addUpload(2, "pubAudio", 1, 2, 12);
  f.addUpload(3, "pubVid", 1, 3, 65);
  f.openMode(0);
  const std::map<std::string, QColor> colours{{"pubPic", QColor(220, 120, 60)}, {"pubVid", QColor(70, 150, 90)}};
  int answered = 0;
  for (int i = 0; i < f.h.http().count(); ++i) {
    const std::string& url = f.h.http().request(i).url;
    for (const auto& [id, colour] : colours)
      if (f.h.http().isPending(i) && url.find("mediaid=" + id) != std::string::npos)
        answered += f.h.http().respond(i, 200, test::jpegBytes(64, 64, colour)) ? 1 : 0;
  }
  ASSERT_EQ(answered, 2);
  EXPECT_TRUE(test::comparePng(f.h.app().render(), test::goldenPath("people/upload_manager_downloaded.png"), 2,
                               0.002));
}

}  // namespace
}  // namespace qv::app::testing
