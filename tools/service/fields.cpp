/*
 * Reads typed values out of a JSON request object and throws a Refusal naming the key when one is
 * absent or of the wrong kind. Lookups go through find, which treats null as absent. The optional
 * readers ask has first and then call the strict reader, so an optional field that is present with
 * a wrong type is still refused.
 */
#include "service/fields.h"

#include <charconv>
#include <cmath>

#include "service/refusal.h"

namespace qv::service {

namespace {
[[noreturn]] void missing(std::string_view key) {
  throw Refusal("The request is missing the field \"" + std::string(key) + "\".");
}
[[noreturn]] void mistyped(std::string_view key) {
  throw Refusal("The field \"" + std::string(key) + "\" has the wrong type.");
}

// Gives nothing for a number that int64_t cannot take exactly. An unsigned value above INT64_MAX
// is stopped before the conversion, and a float must be finite, whole and below 9.0e15 in size,
// where doubles still hold each whole number: 5.0 gives 5, 5.5 gives nothing.
std::optional<int64_t> asInteger(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return {};
    return value.get<int64_t>();
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15) return static_cast<int64_t>(d);
  }
  return {};
}
}  // namespace

std::optional<int64_t> parseDecimal(std::string_view text) {
  // Eighteen digits fit int64_t whatever they are, while nineteen may not. Leading zeros count
  // towards the eighteen.
  if (text.empty() || text.size() > 18) return {};
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a leading minus and stops without an error at the first non-digit, so "12a"
  // is caught only by comparing the end pointer.
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
    return {};
  return value;
}

// The pointer leads into the request object, so it is good only while that object lives unchanged.
const nlohmann::json* Fields::find(std::string_view key) const {
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool Fields::has(std::string_view key) const {
  return find(key) != nullptr;
}

int64_t Fields::integer(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value) missing(key);
  std::optional<int64_t> number = asInteger(*value);
  if (!number) mistyped(key);
  return *number;
}

std::optional<int64_t> Fields::optionalInteger(std::string_view key) const {
  if (!has(key)) return {};
  return integer(key);
}

int64_t Fields::integerIn(std::string_view key, int64_t low, int64_t high) const {
  int64_t value = integer(key);
  if (value < low || value > high) throw Refusal("The field \"" + std::string(key) + "\" is out of range.");
  return value;
}

std::string Fields::text(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value) missing(key);
  if (!value->is_string()) mistyped(key);
  return value->get<std::string>();
}

std::optional<std::string> Fields::optionalText(std::string_view key) const {
  if (!has(key)) return {};
  return text(key);
}

std::vector<int64_t> Fields::idList(std::string_view key, size_t limit) const {
  const nlohmann::json* value = find(key);
  if (!value) missing(key);
  std::vector<int64_t> ids;
  if (std::optional<int64_t> single = asInteger(*value)) {
    if (*single <= 0) mistyped(key);
    ids.push_back(*single);
    return ids;
  }
  if (!value->is_string()) mistyped(key);
  const std::string& list = value->get_ref<const std::string&>();
  if (list.empty()) return ids;
  size_t start = 0;
  // The <= lets the empty item after a trailing comma be seen: in "4,8," start reaches 4, the
  // size, and the field is refused. In "4,8" start ends at 4, past the size of 3.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::optional<int64_t> id = parseDecimal(std::string_view(list).substr(start, comma - start));
    if (!id || *id <= 0) mistyped(key);
    // Ids beyond the limit are dropped but still checked, so a bad item late in the list refuses
    // the whole field.
    if (ids.size() < limit) ids.push_back(*id);
    start = comma + 1;
  }
  return ids;
}

}  // namespace qv::service
