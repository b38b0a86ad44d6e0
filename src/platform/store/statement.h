#pragma once
// A prepared SQLite statement, kept and used many times. Each use goes through a Query, a guard
// that binds parameters by position (1-based), steps and reads typed columns, and resets the
// statement and clears its bindings when it goes away, so the next use starts clean.
//
//   auto insert = db.prepare("INSERT INTO t(a, b) VALUES(?, ?)").value();
//   { auto q = insert.query(); q.bind(1, int64_t{5}); q.bind(2, "text"); auto done = q.run(); }
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/store/value.h"
#include "platform/system/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class Query;

class Statement {
 public:
  Statement() = default;
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  bool valid() const { return static_cast<bool>(stmt_); }
  // Starts one use. Only one Query of a statement may be alive at a time.
  Query query();
  // One use that binds `values` in order (1, 2, ...) and steps to the end.
  Status execute(std::initializer_list<SqlValue> values = {});
  int parameterCount() const;

 private:
  friend class Database;
  friend class Query;
  Statement(std::shared_ptr<sqlite3> db, std::shared_ptr<sqlite3_stmt> stmt)
      : db_(std::move(db)), stmt_(std::move(stmt)) {}
  std::shared_ptr<sqlite3> db_;  // keeps the connection open while the statement lives
  std::shared_ptr<sqlite3_stmt> stmt_;
};

class Query {
 public:
  ~Query();  // resets the statement and clears its bindings
  Query(Query&& o) noexcept;
  Query& operator=(Query&&) = delete;
  Query(const Query&) = delete;

  // Binds by position, 1-based. A failed bind is remembered and reported by step()/run().
  Query& bind(int index, int64_t value);
  Query& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Query& bind(int index, double value);
  Query& bind(int index, std::string_view text);
  Query& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Query& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Query& bind(int index, std::nullptr_t);
  Query& bind(int index, const SqlValue& value);
  // A JSON scalar with its own type: integer -> integer, real -> real, string -> text,
  // null -> null, boolean -> 0/1. Objects and arrays fail the bind.
  Query& bindJson(int index, const nlohmann::json& value);

  // Steps once: true when a row is ready to read, false when the statement is done.
  Result<bool> step();
  // Steps to the end (an insert, update or delete).
  Status run();

  // Reads of the current row, 0-based columns.
  int columnCount() const;
  ValueType type(int column) const;
  bool isNull(int column) const { return type(column) == ValueType::Null; }
  int64_t int64(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  SqlValue value(int column) const;
  // The column as JSON: integer, real, string or null (a blob reads as a string).
  nlohmann::json json(int column) const;
  std::string columnName(int column) const;

 private:
  friend class Statement;
  explicit Query(Statement* s);
  Statement* s_;
  Error bindError_{0, {}};
  bool bindFailed_ = false;
  void noteBind(int rc, int index);
};

}  // namespace qv
