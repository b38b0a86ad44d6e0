#pragma once
// One write to a local database whose failure the caller does not act on: run, and note a failure
// on the console.
#include <initializer_list>
#include <optional>
#include <string_view>

#include "app/frame/local_database.h"

namespace qv::app {

class Frame;

// Runs `sql` on `db` with `values` bound as ?1, ?2, ... when `db` is open. A statement that cannot
// be prepared or run writes "<failure>: <reason>" to the console.
void runStatement(Frame& frame, std::optional<LocalDatabase>& db, const char* sql,
                  std::initializer_list<SqlValue> values, std::string_view failure);

}  // namespace qv::app
