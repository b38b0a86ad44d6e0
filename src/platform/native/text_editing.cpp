/*
 * Turns key names into text and shortens UTF-8 strings without splitting a character. Backspace
 * works on grapheme clusters through Qt when the text is valid UTF-8, and falls back to counting
 * bytes when it is not.
 */
#include "platform/native/text_editing.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <array>

namespace qv {

namespace {
bool isNamedKey(const std::string& name) {
  static const std::array<const char*, 14> names = {"enter", "backspace", "back",  "left",   "right",
                                                    "up",    "down",      "tab",   "escape", "delete",
                                                    "home",  "end",       "shift", "menu"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

bool isContinuation(unsigned char c) {
  // Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
  return (c & 0xC0) == 0x80;
}

// Length of the last code point of a byte string (1 for a stray byte).
size_t lastCodePointLength(const std::string& s) {
  // Steps back over at most three continuation bytes, then compares the length the lead byte
  // promises with what is there. E2 82 AC promises 3 and has 3, so 3 is returned; E2 82 has 2, so
  // just one byte goes.
  size_t n = s.size(), i = n;
  while (i > 0 && n - i < 4 && isContinuation(static_cast<unsigned char>(s[i - 1]))) --i;
  if (i == 0) return 1;
  auto lead = static_cast<unsigned char>(s[i - 1]);
  size_t want = lead < 0x80           ? 1
                : (lead >> 5) == 0x6  ? 2
                : (lead >> 4) == 0xE  ? 3
                : (lead >> 3) == 0x1E ? 4
                                      : 0;
  size_t have = n - i + 1;
  return want == have ? have : 1;
}
}  // namespace

std::string typedText(const std::string& keyName, bool numeric) {
  if (keyName.empty() || isNamedKey(keyName)) return "";
  std::string out;
  out.reserve(keyName.size());
  for (char ch : keyName) {
    auto c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up pass here, which keeps multi-byte characters whole.
    if (c < 0x20 || c == 0x7F) continue;
    if (numeric && (c < '0' || c > '9')) continue;
    out.push_back(ch);
  }
  return out;
}

std::string withoutLastCharacter(const std::string& text) {
  if (text.empty()) return text;
  QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Invalid bytes do not survive the round trip through QString, so a difference means the text is
  // not valid UTF-8 and must be cut as bytes.
  if (q.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size())))
    return text.substr(0, text.size() - lastCodePointLength(text));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, q);
  finder.toEnd();
  qsizetype start = finder.toPreviousBoundary();
  if (start < 0) start = 0;
  QByteArray kept = q.left(start).toUtf8();
  return std::string(kept.constData(), static_cast<size_t>(kept.size()));
}

std::string utf8Prefix(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte left out. For 61 C3 A9 with a limit of 2 it is A9, so end steps
  // back to 1 and 61 alone remains.
  size_t end = maxBytes;
  // Back over continuation bytes to the lead byte of the character that holds the cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace qv
