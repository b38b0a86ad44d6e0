#include "platform/render/run_breaks.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace qv {

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;

// Whether `c` belongs to the character before it (a surrogate's second half, a joiner, a mark).
bool joinsPrevious(QChar c) {
  if (c.isLowSurrogate() || c.unicode() == 0x200D) return true;
  QChar::Category k = c.category();
  return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

}  // namespace

RunBreaks breakLongRuns(const QString& text, qsizetype limit) {
  RunBreaks out;
  if (text.size() <= limit) {
    out.text = text;
    return out;
  }
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  qsizetype from = 0, copied = 0;  // the text before `copied` is in out.text
  for (qsizetype next = lines.toNextBoundary(); next != -1 && from < text.size();
       next = lines.toNextBoundary()) {
    const size_t before = out.inserted.size();
    for (qsizetype start = from; next - start > limit;) {
      qsizetype cut = start + limit;
      while (cut < next && joinsPrevious(text[cut])) ++cut;
      if (cut >= next) break;
      if (out.text.isEmpty()) out.text.reserve(text.size() + text.size() / limit + 1);
      out.text += QStringView(text).mid(copied, cut - copied);
      copied = cut;
      out.inserted.push_back(out.text.size());
      out.text += QChar(kZeroWidthSpace);
      start = cut;
    }
    if (out.inserted.size() > before) {
      const auto shift = static_cast<qsizetype>(before);
      out.runs.emplace_back(from + shift, next + static_cast<qsizetype>(out.inserted.size()));
    }
    from = next;
  }
  if (out.inserted.empty())
    out.text = text;
  else
    out.text += QStringView(text).mid(copied);
  return out;
}

void fillPastInsertedBreak(QTextLine& line, const RunBreaks& breaks, qreal width) {
  if (breaks.runs.empty()) return;
  const qsizetype start = line.textStart(), end = start + line.textLength();
  // The run the line ends in, if any (not at its end: that is a break of the text's own).
  auto run = std::upper_bound(
      breaks.runs.begin(), breaks.runs.end(), end,
      [](qsizetype pos, const std::pair<qsizetype, qsizetype>& r) { return pos <= r.first; });
  if (run == breaks.runs.begin()) return;
  --run;
  if (end >= run->second) return;
  // Only a line that ended just past an inserted space (at it, or a character on with marks) can
  // be short; the others broke where the width ran out.
  auto space = std::lower_bound(breaks.inserted.begin(), breaks.inserted.end(), end - 3);
  if (space == breaks.inserted.end() || *space >= end) return;
  ++space;
  // The next break opportunity: just after the next inserted space, or the run's end.
  const qsizetype limit =
      (space != breaks.inserted.end() && *space < run->second ? *space + 1 : run->second) - start;
  // Columns count glyphs, and the layout still wraps within the columns it is given (back to the
  // inserted space once it sees the next break opportunity): more columns are taken while the line
  // grows past where it ended and stays within the width.
  const qsizetype ended = end - start;
  auto grows = [&](qsizetype columns) {
    line.setNumColumns(static_cast<int>(columns), width);
    return line.textLength() > ended && line.naturalTextWidth() <= width;
  };
  qsizetype good = ended, bad = limit + 1;
  if (ended >= limit || !grows(ended + 1)) {
    line.setLineWidth(width);  // already full: laid out as it was
    return;
  }
  good = ended + 1;
  while (bad - good > 1) {
    qsizetype mid = good + (bad - good) / 2;
    if (grows(mid))
      good = mid;
    else
      bad = mid;
  }
  line.setNumColumns(static_cast<int>(good), width);
}

}  // namespace qv
