/*
 * Checks how backspace shortens a UTF-8 text and which part of a key's name, if any, becomes typed
 * text.
 */
#include "platform/native/text_editing.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// One character may be several code points: the flag's two symbols, eight bytes, go together.
// Broken UTF-8 loses one byte at a time, so a trailing E2 82 leaves E2.
TEST(TextEditingTest, BackspaceRemovesOneWholeCharacter) {
  struct Case {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"ascii", "abc", "ab"},
      {"one letter", "a", ""},
      {"empty", "", ""},
      {"two-byte letter", "n\xC3\xA9", "n"},
      {"letter with a combining accent", "ne\xCC\x81", "n"},
      {"four-byte emoji", "ok\xF0\x9F\x98\x80", "ok"},
      {"flag of two regional indicators", "x\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "x"},
      {"emoji with skin tone", "x\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "x"},
      // Not UTF-8: the rest stays as it was, byte for byte.
      {"stray byte", "ab\xFF", "ab"},
      {"cut sequence", "ab\xE2\x82", "ab\xE2"},
      {"valid after a bad byte",
       "\xFF"
       "a\xC3\xA9",
       "\xFF"
       "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutLastCharacter(c.before), c.after) << c.name;
}

TEST(TextEditingTest, TypedTextOfKeys) {
  EXPECT_EQ(typedText("a", false), "a");
  EXPECT_EQ(typedText(" ", false), " ");
  EXPECT_EQ(typedText("\xC3\xA9t\xC3\xA9", false), "\xC3\xA9t\xC3\xA9") << "text of an input method";
  EXPECT_EQ(typedText("a\tb\n", false), "ab");
  // Named keys come in the same string form as typed text, so they must be told apart by name:
  // "enter" must not type five letters.
  for (const char* named : {"enter", "backspace", "back", "left", "right", "up", "down", "tab", ""})
    EXPECT_EQ(typedText(named, false), "") << named;
  EXPECT_EQ(typedText("4", true), "4");
  EXPECT_EQ(typedText("x", true), "");
  EXPECT_EQ(typedText("1a2", true), "12");
}

}  // namespace
}  // namespace qv
