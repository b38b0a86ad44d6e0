#include "app/frame/font_offset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::app {
namespace {

struct Warning {
  std::string title, message;
};

struct FontOffsetTest : ::testing::Test {
  std::vector<Warning> warnings;
  FontOffset::Warn warn() {
    return [this](const std::string& t, const std::string& m) { warnings.push_back({t, m}); };
  }
  void registerDefaults(FontOffset& f) {
    registerStandardOffsets(f);
    ASSERT_EQ(f.offsets("simulator").size(), 1u);
    ASSERT_EQ(f.offsets("android").size(), 1u);
    ASSERT_EQ(f.offsets("ios").size(), 1u);
  }
};

TEST_F(FontOffsetTest, PlacesTheGlyphBoxAtThePoint) {
  struct Case {
    const char* platform;
    float fontSize, height;
    Anchor anchor;
    float wantY;  // the text's y after placing it at y = 100
  } cases[] = {
      // Android: top 13/43, bottom 9/43 of a 43 high text.
      {"android", 14, 43, Anchor::TopLeft, 87},
      {"android", 14, 43, Anchor::TopRight, 87},
      {"android", 14, 43, Anchor::BottomLeft, 109},
      {"android", 14, 43, Anchor::BottomCenter, 109},
      {"android", 14, 43, Anchor::Center, 98},  // floor((9 - 13) / 2)
      {"android", 14, 43, Anchor::CenterLeft, 98},
      // iOS takes the size-40 entry for any size: A = floor(20 x 17/96) = 3, B = floor(20 x 22/96) = 4.
      {"ios", 14, 20, Anchor::TopLeft, 97},
      {"ios", 14, 20, Anchor::BottomRight, 104},
      {"ios", 14, 20, Anchor::CenterRight, 100},  // floor(1 / 2)
      // The simulator: 4/19 both ways of a 19 high text.
      {"simulator", 14, 19, Anchor::TopCenter, 96},
      {"simulator", 14, 19, Anchor::Center, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " anchor " + std::to_string(static_cast<int>(c.anchor)));
    FontOffset f(c.platform, warn());
    registerDefaults(f);
    auto text = Text::make("Hello", 0, 0, kFontRobotoRegular, c.fontSize);
    f.setPosition(*text, 50, 100, c.anchor, c.height);
    EXPECT_EQ(text->referencePoint(), c.anchor);
    EXPECT_FLOAT_EQ(text->x(), 50);
    EXPECT_FLOAT_EQ(text->y(), c.wantY);
    // The reported box meets the shifted point at the anchor.
    Bounds b = text->contentBounds();
    Point frac = anchorFraction(c.anchor);
    EXPECT_NEAR(b.xMin + frac.x * b.width(), 50, 1e-3);
    EXPECT_NEAR(b.yMin + frac.y * b.height(), c.wantY, 1e-3);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(FontOffsetTest, HeightDefaultsToTheTextsOwnHeight) {
  FontOffset f("android", warn());
  registerDefaults(f);
  auto text = Text::make("Hello", 0, 0, kFontRobotoRegular, 14);
  float h = text->height();
  ASSERT_GT(h, 0);
  f.setPosition(*text, 10, 100);  // top-left by default
  EXPECT_EQ(text->referencePoint(), Anchor::TopLeft);
  EXPECT_FLOAT_EQ(text->y(), 100 - std::floor(h * 13 / 43));
}

TEST_F(FontOffsetTest, NearestSizeIsCopiedOnceAndKept) {
  FontOffset f("ios", warn());
  registerDefaults(f);
  const OffsetEntry* first = f.resolveOffsetSize(14);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->copiedFrom, 40.0);
  EXPECT_DOUBLE_EQ(first->top, 17.0 / 96);
  EXPECT_DOUBLE_EQ(first->bottom, 22.0 / 96);
  ASSERT_EQ(f.offsets("ios").count(14), 1u);

  // A nearer size registered later does not refresh the copy; the second lookup finds it as is.
  ASSERT_TRUE(f.addOffset(15, "ios", 10, 1, 1));
  const OffsetEntry* second = f.resolveOffsetSize(14);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->copiedFrom, 40.0);
  EXPECT_DOUBLE_EQ(second->top, 17.0 / 96);

  // Copies take part in the search: 20 is nearer the copy at 14 than 40... and to 15, the nearest.
  EXPECT_EQ(f.resolveOffsetSize(20)->copiedFrom, 15.0);
  // A registration replaces a copy of the same size.
  ASSERT_TRUE(f.addOffset(14, "ios", 20, 2, 3));
  EXPECT_EQ(f.resolveOffsetSize(14)->copiedFrom, std::nullopt);
  EXPECT_DOUBLE_EQ(f.resolveOffsetSize(14)->top, 0.1);
}

TEST_F(FontOffsetTest, PlatformNamesAreCaseFoldedAndOthersRefused) {
  FontOffset f("android", warn());
  EXPECT_TRUE(f.addOffset(14, "ANDROID", 43, 13, 9));
  EXPECT_TRUE(f.addOffset(18, "Android", 43, 13, 9));
  EXPECT_TRUE(f.addOffset(40, "iOS", 96, 17, 22));
  EXPECT_EQ(f.offsets("android").size(), 2u);
  EXPECT_EQ(f.offsets("ios").size(), 1u);
  EXPECT_TRUE(warnings.empty());

  for (const char* name : {"win", "iphone", "", "androids"}) {
    SCOPED_TRACE(name);
    warnings.clear();
    EXPECT_FALSE(f.addOffset(14, name, 10, 1, 1));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].title, "WARNING");
    EXPECT_EQ(warnings[0].message, "Device not recognized when adding an offset, ignored");
  }
  EXPECT_EQ(f.offsets("android").size(), 2u);
  EXPECT_DOUBLE_EQ(f.offsets("android").at(14).top, 13.0 / 43);
}

TEST_F(FontOffsetTest, WithoutEntriesWarnsAndPlacesUnshifted) {
  FontOffset f("simulator", warn());
  ASSERT_TRUE(f.addOffset(14, "android", 43, 13, 9));  // another platform's set only
  auto text = Text::make("Hello", 0, 0, kFontRobotoRegular, 14);
  f.setPosition(*text, 30, 100, Anchor::BottomCenter, 43);
  EXPECT_EQ(text->referencePoint(), Anchor::BottomCenter);
  EXPECT_FLOAT_EQ(text->x(), 30);
  EXPECT_FLOAT_EQ(text->y(), 100);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].title, "WARNING");
  EXPECT_EQ(warnings[0].message, "No y offsets available for this device, not offsetting");
}

TEST(FontOffsetPlatform, FollowsTheDeviceKind) {
  EXPECT_EQ(FontOffset::platformOf(DeviceProfile::named("android")), "android");
  EXPECT_EQ(FontOffset::platformOf(DeviceProfile::named("ios")), "ios");
  EXPECT_EQ(FontOffset::platformOf(DeviceProfile::named("simulator")), "simulator");
}

}  // namespace
}  // namespace qv::app
