#pragma once
// JSON helpers on nlohmann::json, the value type of the wire and of the app's files. Decoding
// never throws: text that is not JSON gives nothing, and so does text nested deeper than
// kMaxJsonDepth (copying, comparing and encoding a value recurse once per level, so a deeper value
// from outside could overflow the stack). Encoding never throws either: invalid UTF-8 in a text is
// replaced rather than refused.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

using Json = nlohmann::json;

// The deepest nesting of arrays and objects that decoding accepts (a top-level [] is depth 1).
inline constexpr int kMaxJsonDepth = 256;

// The value of `text`, or nothing when it is not one JSON value (trailing garbage included) or
// nests deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);
// The value of `text` only when it is a JSON object (the shape of every service reply).
std::optional<Json> parseJsonObject(std::string_view text);
// Compact JSON text.
std::string toJsonText(const Json& value);

// A JSON file read whole; nothing when it is missing or not JSON.
std::optional<Json> readJsonFile(const std::string& path);
// Writes `value` to the file (temporary file + rename).
bool writeJsonFile(const std::string& path, const Json& value);

}  // namespace qv
