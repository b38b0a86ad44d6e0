/*
 * Checks the look of a generated button: a rounded body, an icon and a label, with the body's
 * width following the label's. It runs the same checks on three image and label pairs, using a
 * FontOffset of its own in place of a whole frame.
 */
#include "app/frame/generate_button.h"

#include <gtest/gtest.h>

namespace qv::app {
namespace {

TEST(GenerateButton, BodyIconAndLabelFollowTheLabelsWidth) {
  Directories dirs;
  FontOffset f("android");
  // Registered at the label's own size, 14, so the lookup finds this entry directly.
  ASSERT_TRUE(f.addOffset(14, "android", 43, 13, 9));
  struct Case {
    const char* image;
    const char* label;
  } cases[] = {{"delete.png", "Cancel"}, {"accept.png", "Accept"}, {"delete.png", "Decline"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GroupPtr button = generateButton(dirs, f, kFontRobotoRegular, c.image, c.label);
    ASSERT_EQ(button->numChildren(), 3u);
    auto& body = static_cast<RoundedRect&>(*button->child(0));
    auto& icon = static_cast<Image&>(*button->child(1));
    auto& label = static_cast<Text&>(*button->child(2));
    // The casts above are unchecked, so the kinds are asserted before any member is read.
    ASSERT_EQ(body.kind(), ObjectKind::RoundedRect);
    ASSERT_EQ(icon.kind(), ObjectKind::Image);
    ASSERT_EQ(label.kind(), ObjectKind::Text);

    EXPECT_EQ(label.text(), c.label);
    EXPECT_EQ(label.size(), 14);
    EXPECT_TRUE(label.embossed());
    Bounds b = body.contentBounds();
    EXPECT_FLOAT_EQ(b.xMin, 0);
    EXPECT_FLOAT_EQ(b.yMin, 0);
    // Ahead of the label lie 2 of margin, the 25 wide icon and a gap of 2, together 29; the other
    // 5 are the margin on its right.
    EXPECT_FLOAT_EQ(b.width(), label.width() + 34);
    EXPECT_FLOAT_EQ(b.height(), 30);
    EXPECT_EQ(body.cornerRadius(), 5);
    EXPECT_EQ(body.fill(), Paint::gradient(rgb(185, 185, 185), rgb(133, 133, 133)));
    EXPECT_EQ(body.strokeWidth(), 1);

    EXPECT_FALSE(icon.failed()) << icon.error();
    EXPECT_EQ(icon.file(), std::string("assets/") + c.image);
    Bounds ib = icon.contentBounds();
    EXPECT_FLOAT_EQ(ib.xMin, 2);
    EXPECT_FLOAT_EQ(ib.width(), 25);
    EXPECT_FLOAT_EQ((ib.yMin + ib.yMax) / 2, 15);

    // Centre-left 2 right of the icon, 1 above its centre, shifted by the glyph offset.
    EXPECT_EQ(label.referencePoint(), Anchor::CenterLeft);
    EXPECT_FLOAT_EQ(label.x(), 29);
    // The 14 is the icon's centre at 15 less 1, before the glyph offset is added.
    EXPECT_FLOAT_EQ(label.y(), 14 + FontOffset::verticalOffset(Anchor::CenterLeft, label.height(),
                                                               *f.resolveOffsetSize(14)));
    EXPECT_LE(label.contentBounds().xMax, b.xMax);
  }
}

}  // namespace
}  // namespace qv::app
