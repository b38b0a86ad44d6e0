/*
 * Checks, row by row, that a Qt key code and its typed text become a fixed word for special keys,
 * the text itself for printable input, and an empty name otherwise.
 */
#include "platform/host/key_names.h"

#include <gtest/gtest.h>

#include <Qt>

namespace qv {
namespace {

TEST(KeyNames, DesktopKeysBecomeThePhonesNames) {
  struct Case {
    int key;
    const char* text;
    const char* name;
  };
  // Delete arrives with text too, the control character 0x7f, so having text is not enough to earn
  // a name.
  for (Case c : {Case{Qt::Key_Escape, "\x1b", "back"}, Case{Qt::Key_Return, "\r", "enter"},
                 Case{Qt::Key_Enter, "\r", "enter"}, Case{Qt::Key_Backspace, "\b", "backspace"},
                 Case{Qt::Key_Tab, "\t", "tab"}, Case{Qt::Key_Left, "", "left"},
                 Case{Qt::Key_Down, "", "down"}, Case{Qt::Key_A, "a", "a"}, Case{Qt::Key_A, "A", "A"},
                 Case{Qt::Key_Space, " ", " "}, Case{0, "\xc3\xa9", "\xc3\xa9"},  // input-method text
                 Case{Qt::Key_Shift, "", ""}, Case{Qt::Key_F5, "", ""}, Case{Qt::Key_Delete, "\x7f", ""},
                 Case{Qt::Key_C, "\x03", ""}}) {  // Ctrl+C types a control character
    EXPECT_EQ(keyNameFor(c.key, c.text), c.name) << c.key << " " << c.text;
  }
}

}  // namespace
}  // namespace qv
