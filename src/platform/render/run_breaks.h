#pragma once
// Keeps wrapped text layout linear in the text's length when it holds one very long "word".
//
// QTextLayout, wrapping at word boundaries or anywhere, scans the rest of an unbroken run for every
// line it makes, so a run of n characters costs n * n / (characters per line). breakLongRuns puts a
// zero-width space into each run without a line break opportunity every kRunBreakLimit UTF-16
// units, so no line looks further ahead than that; fillPastInsertedBreak then lets a line that the
// layout ended early inside such a run (at one of the spaces) take as many further characters as
// fit, so the run still breaks wherever the width is used up, as it would without the spaces. (In a
// run of combining sequences a line may still end early at a space, once per kRunBreakLimit units.)
#include <QString>
#include <QTextLine>
#include <utility>
#include <vector>

namespace qv {

inline constexpr qsizetype kRunBreakLimit = 128;

struct RunBreaks {
  QString text;
  std::vector<qsizetype> inserted;                    // each inserted space's position in `text`
  std::vector<std::pair<qsizetype, qsizetype>> runs;  // [start, end) in `text` of each run given spaces
};

// `text` with the spaces inserted (never inside a character or before a combining mark).
RunBreaks breakLongRuns(const QString& text, qsizetype limit = kRunBreakLimit);

// When `line` (just laid out at `width`) ends inside a run that was given spaces, lays it out
// again with the most characters up to the run's next break opportunity that fit in `width`.
void fillPastInsertedBreak(QTextLine& line, const RunBreaks& breaks, qreal width);

}  // namespace qv
