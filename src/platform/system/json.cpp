#include "platform/system/json.h"

#include "platform/system/files.h"

namespace qv {

std::optional<Json> parseJson(std::string_view text) {
  Json v = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (v.is_discarded()) return std::nullopt;
  return v;
}

std::optional<Json> parseJsonObject(std::string_view text) {
  auto v = parseJson(text);
  if (!v || !v->is_object()) return std::nullopt;
  return v;
}

std::string toJsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> readJsonFile(const std::string& path) {
  auto text = files::read(path);
  if (!text) return std::nullopt;
  return parseJson(*text);
}

bool writeJsonFile(const std::string& path, const Json& value) {
  return files::write(path, toJsonText(value)).ok();
}

}  // namespace qv
