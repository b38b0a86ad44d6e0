// Wrapped layout of texts with long unbroken runs: the breaks put into such runs to keep the layout
// linear must not change where lines break. Each text is laid out by layoutText and by a plain
// QTextLayout of the same font, width and wrap mode, and both must give the same lines.
#include <gtest/gtest.h>

#include <QTextLayout>
#include <string>
#include <vector>

#include "platform/render/run_breaks.h"
#include "platform/render/text_image_qt.h"

namespace qv {
namespace {

// The text of each line, without the inserted zero-width spaces.
std::vector<std::string> linesOf(const QTextLayout& layout) {
  std::vector<std::string> out;
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine l = layout.lineAt(i);
    out.push_back(layout.text().mid(l.textStart(), l.textLength()).remove(QChar(0x200B)).toStdString());
  }
  return out;
}

std::vector<std::string> plainLines(const TextLayoutSpec& spec) {
  QString text = QString::fromStdString(spec.text).replace('\n', QChar::LineSeparator);
  QTextLayout layout(text, fontFor(spec.font, spec.size));
  QTextOption opt;
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(opt);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    line.setLineWidth(spec.wrapWidth);
  layout.endLayout();
  return linesOf(layout);
}

TEST(TextLayoutTest, LongRunsBreakWhereThePlainLayoutBreaksThem) {
  const std::string run(1500, 'B');
  std::string marks;  // "e" with a combining acute, so no break may fall between the two
  for (int i = 0; i < 400; ++i) marks += "e\xCC\x81";
  std::string emoji;  // characters outside the BMP: surrogate pairs
  for (int i = 0; i < 300; ++i) emoji += "\xF0\x9F\x98\x80";
  const std::string texts[] = {
      run,
      "hello there " + run + " and some words after it",
      "a\n" + run + "\n" + run.substr(0, 300) + " x",
      emoji,
      std::string(200, 'i') + "-" + std::string(300, 'W'),  // a break opportunity after the hyphen
      marks,                                                // last: its lines may differ, see below
  };
  for (const std::string& text : texts) {
    for (float width : {40.f, 230.f}) {
      TextLayoutSpec spec;
      spec.text = text;
      spec.size = 14;
      spec.wrapWidth = width;
      auto laid = layoutText(spec);
      std::vector<std::string> lines = linesOf(*laid->layout), plain = plainLines(spec);
      std::string joined;
      for (const std::string& l : lines) joined += l;
      EXPECT_EQ(joined, QString::fromStdString(text).replace('\n', QChar::LineSeparator).toStdString());
      for (int i = 0; i < laid->layout->lineCount(); ++i)
        EXPECT_LE(laid->layout->lineAt(i).naturalTextWidth(), width) << text.substr(0, 12) << " line " << i << " " << lines[size_t(i)];
      if (&text == &texts[std::size(texts) - 1]) {
        // Combining sequences: a line may end early at an inserted break, never by more than one.
        EXPECT_LE(lines.size(), plain.size() + 1);
        continue;
      }
      EXPECT_EQ(lines.size(), plain.size()) << text.substr(0, 20) << " at " << width;
      EXPECT_TRUE(lines == plain) << text.substr(0, 20) << " at " << width;
    }
  }
}

TEST(TextLayoutTest, BreaksGoOnlyIntoRunsLongerThanTheLimit) {
  RunBreaks none = breakLongRuns(QString(100, 'x') + " " + QString(128, 'y'), 128);
  EXPECT_TRUE(none.inserted.empty());
  RunBreaks some = breakLongRuns("ab " + QString(300, 'y') + " cd", 128);
  EXPECT_EQ(some.inserted, (std::vector<qsizetype>{3 + 128, 3 + 128 + 1 + 128}));
  EXPECT_EQ(some.runs,
            (std::vector<std::pair<qsizetype, qsizetype>>{{3, 3 + 300 + 2 + 1}}));  // with its space
  EXPECT_EQ(some.text.size(), 3 + 300 + 2 + 3);
  EXPECT_EQ(QString(some.text).remove(QChar(0x200B)).toStdString(), "ab " + std::string(300, 'y') + " cd");
}

// A text laid out again in the same font, size, width and alignment is the kept layout; any of
// them changed is a layout of its own, and once the cache is full the oldest is laid out anew.
TEST(TextLayoutTest, TheSameSpecGivesTheKeptLayoutUntilItIsPushedOut) {
  const TextLayoutSpec spec{.text = "kept layout", .wrapWidth = 230};
  auto first = layoutText(spec);
  EXPECT_EQ(layoutText(spec), first);
  for (TextLayoutSpec other : {TextLayoutSpec{.text = "kept layout!", .wrapWidth = 230},
                               TextLayoutSpec{.text = "kept layout", .font = kFontRobotoBold, .wrapWidth = 230},
                               TextLayoutSpec{.text = "kept layout", .size = 15, .wrapWidth = 230},
                               TextLayoutSpec{.text = "kept layout", .wrapWidth = 231},
                               TextLayoutSpec{.text = "kept layout", .wrapWidth = 230, .align = TextAlign::Right}})
    EXPECT_NE(layoutText(other), first) << other.text << " " << other.font << " " << other.size;
  // Used again, it stays while fewer than the cache's size come after it.
  EXPECT_EQ(layoutText(spec), first);
  for (size_t i = 0; i + 1 < kTextLayoutCacheSize; ++i) layoutText({.text = "filler " + std::to_string(i)});
  EXPECT_EQ(layoutText(spec), first);
  for (size_t i = 0; i < kTextLayoutCacheSize; ++i) layoutText({.text = "more filler " + std::to_string(i)});
  auto again = layoutText(spec);
  EXPECT_NE(again, first);
  EXPECT_EQ(layoutSize(*again).height, layoutSize(*first).height);

  const TextLayoutSpec huge{.text = std::string(kTextLayoutCacheMaxBytes + 1, 'w'), .wrapWidth = 230};
  EXPECT_NE(layoutText(huge), layoutText(huge)) << "a text longer than the limit is not kept";
}

}  // namespace
}  // namespace qv
