#include "app/frame/store_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace qv::app {

namespace {

// A double that holds a whole number inside the 64-bit range becomes an integer.
std::optional<SqlValue> fromDouble(double d) {
  if (!std::isfinite(d)) return std::nullopt;
  // 2^63 is exactly representable; every double below it converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  if (d == std::trunc(d) && d >= -kLimit && d < kLimit) return SqlValue{static_cast<int64_t>(d)};
  return SqlValue{d};
}

std::optional<SqlValue> fromText(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const char* end = s.data() + s.size();
  int64_t i = 0;
  auto [p, ec] = std::from_chars(s.data(), end, i);
  if (ec == std::errc() && p == end) return SqlValue{i};
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  double d = 0;
  auto [pd, ecd] = std::from_chars(s.data(), end, d, std::chars_format::general);
  if (ecd != std::errc() || pd != end) return std::nullopt;
  return fromDouble(d);
}

}  // namespace

std::optional<SqlValue> storeNumber(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::number_integer:
      return SqlValue{v.get<int64_t>()};
    case nlohmann::json::value_t::number_unsigned: {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return SqlValue{static_cast<int64_t>(u)};
    }
    case nlohmann::json::value_t::number_float:
      return fromDouble(v.get<double>());
    case nlohmann::json::value_t::string:
      return fromText(v.get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

std::optional<int64_t> storeInteger(const nlohmann::json& v) {
  auto n = storeNumber(v);
  if (!n || !std::holds_alternative<int64_t>(*n)) return std::nullopt;
  return std::get<int64_t>(*n);
}

std::optional<std::string> storeText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

int64_t integerOf(const nlohmann::json& v) {
  return storeInteger(v).value_or(0);
}

std::string textOf(const nlohmann::json& v) {
  return storeText(v).value_or("");
}

const nlohmann::json& field(const nlohmann::json& record, const char* key) {
  static const nlohmann::json kNull;
  if (!record.is_object()) return kNull;
  auto it = record.find(key);
  return it == record.end() ? kNull : *it;
}

}  // namespace qv::app
