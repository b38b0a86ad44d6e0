#pragma once
// Text editing on UTF-8 strings, as the text fields need it: what a key types, and Backspace.
#include <cstddef>
#include <string>

namespace qv {

// The text a key event of that name types: its printable characters (control characters are
// dropped), or "" for the named keys ("enter", "backspace", "back", "left", "tab", ...). A numeric
// field keeps only the digits.
std::string typedText(const std::string& keyName, bool numeric);

// The text without its last character: the last user-perceived character (a letter with its
// accents, an emoji with its modifiers). A text that is not valid UTF-8 loses its last code point
// (or its last byte when that is not part of one); everything before it is kept byte for byte.
std::string withoutLastCharacter(const std::string& text);

// The text's first `maxBytes` bytes at most, ending on a whole UTF-8 code point: a multi-byte
// character the limit would split is left out whole.
std::string utf8Prefix(const std::string& text, size_t maxBytes);

}  // namespace qv
