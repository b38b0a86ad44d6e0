#include "platform/system/json.h"

#include "platform/system/files.h"

namespace qv {

namespace {

// Whether the brackets outside strings of `text` ever nest deeper than the limit. One pass, no
// recursion; text that is not JSON anyway may pass and is refused by the parser.
bool nestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
  if (nestsTooDeep(text)) return std::nullopt;
  Json v = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

std::optional<Json> parseJsonObject(std::string_view text) {
  auto v = parseJson(text);
  if (!v || !v->is_object()) return std::nullopt;
  return v;
}

std::string toJsonText(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> readJsonFile(const std::string& path) {
  auto text = files::read(path);
  if (!text) return std::nullopt;
  return parseJson(*text);
}

bool writeJsonFile(const std::string& path, const Json& value) {
  return files::write(path, toJsonText(value)).ok();
}

}  // namespace qv
