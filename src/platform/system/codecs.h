#pragma once
// Base64 (RFC 4648, standard alphabet with "+" and "/", "=" padding, no line breaks) and the MD5
// digest as lower-case hex.
#include <optional>
#include <string>
#include <string_view>

namespace qv {

std::string base64Encode(std::string_view bytes);
// The bytes of a padded Base64 text; nothing when the text holds another character, has a wrong
// length or wrong padding.
std::optional<std::string> base64Decode(std::string_view text);

// The MD5 digest of `bytes` as 32 lower-case hex digits.
std::string md5Hex(std::string_view bytes);

}  // namespace qv
