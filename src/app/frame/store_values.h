#pragma once
// How the local store's writers turn the service's JSON values into typed column values. Columns
// without a declared type keep the type they are given, so every value is given its type here:
// numbers become numbers (also when the service sends them as text, as it does with message
// types), texts stay texts. A value that has no such form makes its record unstorable.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/store/value.h"

namespace qv::app {

// A number column: a JSON integer, a whole JSON real, or a text holding one of them, becomes a
// 64-bit integer; a fractional number (JSON or text) stays a real. Absent, null, boolean,
// structured, empty, non-numeric or out-of-range values give nothing.
std::optional<SqlValue> storeNumber(const nlohmann::json& value);

// An id that keys a row or moves a cursor: only a whole number in the 64-bit range.
std::optional<int64_t> storeInteger(const nlohmann::json& value);

// A text column: a JSON string as it stands, a JSON number as its decimal text. Anything else
// gives nothing.
std::optional<std::string> storeText(const nlohmann::json& value);

// A column read back from the store as a whole number, 0 when it holds none.
int64_t integerOf(const nlohmann::json& value);

// A column read back from the store as text, empty when it holds none.
std::string textOf(const nlohmann::json& value);

// The member `key` of a record, or null when the record is not an object or lacks it.
const nlohmann::json& field(const nlohmann::json& record, const char* key);

}  // namespace qv::app
