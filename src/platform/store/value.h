#pragma once
// A value of an SQLite column or parameter: null, 64-bit integer, real or text.
#include <cstdint>
#include <string>
#include <variant>

namespace qv {

enum class ValueType { Null, Integer, Real, Text, Blob };

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

}  // namespace qv
