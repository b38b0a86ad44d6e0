#pragma once
// Reading and writing parameter records at the JSON boundary (the scene manager and the back
// history carry parameters as JSON). A flag counts as set only when it is the number 1; a missing
// key, or parameters that are no object, read as the record's default.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

namespace qv::app::params {

// The value under `key`, or null.
inline const nlohmann::json& at(const nlohmann::json& p, const char* key) {
  static const nlohmann::json none;
  if (!p.is_object()) return none;
  auto it = p.find(key);
  return it == p.end() ? none : *it;
}

inline int flag(const nlohmann::json& p, const char* key) {
  const nlohmann::json& v = at(p, key);
  return v.is_number() && v == 1 ? 1 : 0;
}

inline std::optional<std::string> text(const nlohmann::json& p, const char* key) {
  const nlohmann::json& v = at(p, key);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

// Writes `value` under `key` when it is present.
template <class T>
void put(nlohmann::json& out, const char* key, const std::optional<T>& value) {
  if (value) out[key] = *value;
}

// Copies the present (non-null) values of `keys` into `out`.
inline void putPresent(nlohmann::json& out,
                       std::initializer_list<std::pair<const char*, const nlohmann::json*>> keys) {
  for (auto [key, value] : keys)
    if (!value->is_null()) out[key] = *value;
}

}  // namespace qv::app::params
