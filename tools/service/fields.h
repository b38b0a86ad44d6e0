// Typed reading of a request's fields. A missing or mistyped field throws a Refusal naming it, so a
// handler reads what it needs in one line and bad input never gets further.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::service {

class Fields {
 public:
  explicit Fields(const nlohmann::json& object) : object_(object) {}

  bool has(std::string_view key) const;
  // A JSON integer (or a number with no fraction).
  int64_t integer(std::string_view key) const;
  std::optional<int64_t> optionalInteger(std::string_view key) const;
  // `integer`, also checked to lie in [low, high].
  int64_t integerIn(std::string_view key, int64_t low, int64_t high) const;
  std::string text(std::string_view key) const;
  std::optional<std::string> optionalText(std::string_view key) const;
  // A list of user ids: "" (none), "4,8,15" or one id as a JSON number. At most `limit` are kept.
  std::vector<int64_t> idList(std::string_view key, size_t limit) const;

 private:
  const nlohmann::json* find(std::string_view key) const;
  const nlohmann::json& object_;
};

// A whole number of decimal digits (no sign, no blanks), as multipart fields and queries carry them.
std::optional<int64_t> parseDecimal(std::string_view text);

}  // namespace qv::service
