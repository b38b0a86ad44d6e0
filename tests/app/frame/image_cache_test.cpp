/*
 * Checks how cached pictures are named, which media ids are accepted, and how the caches directory
 * is measured and emptied. The directory test uses a temporary folder and files of known size.
 */
#include "app/frame/image_cache.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "image_test_support.h"

namespace qv::app {
namespace {

TEST(ImageCache, FileNameFollowsTheKind) {
  struct Case {
    const char* kind;
    const char* file;
  };
  // Only the two thumbnail kinds add a suffix; the other kinds tried here, even an empty one, give
  // the plain name.
  for (Case c : {Case{"thumb", "u7_thumb.jpg"}, Case{"highResThumb", "u7_highResThumb.jpg"},
                 Case{"main", "u7.jpg"}, Case{"anything", "u7.jpg"}, Case{"", "u7.jpg"}}) {
    EXPECT_EQ(imageCacheFileName("u7", c.kind), c.file) << c.kind;
  }
}

TEST(ImageCache, MediaIdsAreLettersDigitsUnderscoreAndDashUpTo64) {
  for (const std::string& ok : std::vector<std::string>{"0", "123", "aZ_-9", std::string(64, 'x')})
    EXPECT_TRUE(isValidMediaId(ok)) << ok;
  // The explicit length 3 keeps the zero byte inside the string; without it the text would end at
  // "a", a valid id.
  for (const std::string& bad :
       std::vector<std::string>{"", "..", "../x", "a/b", "a\\b", "a b", "a.jpg", "x%2F", "a\nb", "\xc3\xa9",
                                std::string("a\0b", 3), std::string(65, 'x')}) {
    EXPECT_FALSE(isValidMediaId(bad)) << bad;
  }
}

TEST(ImageCache, SizeCountsEveryFileAndClearEmptiesTheDirectory) {
  QTemporaryDir dir;
  Directories dirs;
  dirs.setCaches(dir.path().toStdString() + "/caches");
  EXPECT_EQ(getCacheSize(dirs), 0);
  test::putInCache(dirs, "a_thumb.jpg", std::string(1000, 'j'));
  test::putInCache(dirs, "clip.m4a", std::string(2345, 'a'));
  test::putInCache(dirs, "ad.png", "");
  // 1000 + 2345 + 0 bytes; the empty file adds nothing.
  EXPECT_EQ(getCacheSize(dirs), 3345);
  EXPECT_TRUE(isCached(dirs, "clip.m4a"));

  clearCache(dirs);
  EXPECT_EQ(getCacheSize(dirs), 0);
  EXPECT_TRUE(files::list(dirs.path(BaseDir::Caches)).empty());
  EXPECT_FALSE(isCached(dirs, "a_thumb.jpg"));
}

}  // namespace
}  // namespace qv::app
