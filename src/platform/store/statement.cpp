/*
 * Runs prepared statements through Query, which points back at its Statement, so the Statement
 * must outlive it and not be moved meanwhile. Binds only record the first failure; step() returns
 * it before SQLite runs anything, and run() and execute() pass it on. Column reads go straight to
 * the current row, so they need a step() that returned true.
 */
#include "platform/store/statement.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace qv {

Query Statement::query() { return Query(this); }

Status Statement::execute(std::initializer_list<SqlValue> values) {
  Query q = query();
  // Too many values fail with a range error that run() reports; parameters left without a value
  // are NULL.
  int i = 1;
  for (const SqlValue& v : values) q.bind(i++, v);
  return q.run();
}

int Statement::parameterCount() const { return stmt_ ? sqlite3_bind_parameter_count(stmt_.get()) : 0; }

// An unprepared statement is recorded as a failed bind, so step() stops before using the null
// pointer.
Query::Query(Statement* s) : s_(s) {
  if (!s_->stmt_) {
    bindFailed_ = true;
    bindError_ = Error{SQLITE_MISUSE, "the statement was never prepared"};
  }
}

// The source loses its statement pointer, so its destructor cannot reset a statement the new Query
// is stepping.
Query::Query(Query&& o) noexcept
    : s_(std::exchange(o.s_, nullptr)), bindError_(std::move(o.bindError_)), bindFailed_(o.bindFailed_) {}

Query::~Query() {
  if (s_ && s_->stmt_) {
    // The reset ends a half-read result; it keeps the bindings, hence the second call. Its return
    // code only repeats a failure step() already gave.
    sqlite3_reset(s_->stmt_.get());
    sqlite3_clear_bindings(s_->stmt_.get());
  }
}

void Query::noteBind(int rc, int index) {
  // The first failure wins, since later ones may just follow from it.
  if (rc == SQLITE_OK || bindFailed_) return;
  bindFailed_ = true;
  bindError_ = Error{rc, "bind of parameter " + std::to_string(index) + ": " + sqlite3_errstr(rc)};
}

Query& Query::bind(int index, int64_t value) {
  if (s_->stmt_) noteBind(sqlite3_bind_int64(s_->stmt_.get(), index, value), index);
  return *this;
}

Query& Query::bind(int index, double value) {
  if (s_->stmt_) noteBind(sqlite3_bind_double(s_->stmt_.get(), index, value), index);
  return *this;
}

Query& Query::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before step(). A
  // view whose data() is null binds NULL, not empty text.
  if (s_->stmt_)
    noteBind(sqlite3_bind_text64(s_->stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
             index);
  return *this;
}

Query& Query::bind(int index, std::nullptr_t) {
  if (s_->stmt_) noteBind(sqlite3_bind_null(s_->stmt_.get(), index), index);
  return *this;
}

Query& Query::bind(int index, const SqlValue& value) {
  // The cases are positions in SqlValue's variant: 1 integer, 2 real, 3 text, and 0 (monostate)
  // falls to NULL. Reordering the variant means changing them here.
  switch (value.index()) {
    case 1:
      return bind(index, std::get<int64_t>(value));
    case 2:
      return bind(index, std::get<double>(value));
    case 3:
      return bind(index, std::string_view(std::get<std::string>(value)));
    default:
      return bind(index, nullptr);
  }
}

Query& Query::bindJson(int index, const nlohmann::json& v) {
  using T = nlohmann::json::value_t;
  switch (v.type()) {
    case T::null:
      return bind(index, nullptr);
    case T::boolean:
      return bind(index, int64_t{v.get<bool>() ? 1 : 0});
    case T::number_integer:
      return bind(index, v.get<int64_t>());
    case T::number_unsigned: {
      uint64_t u = v.get<uint64_t>();
      // SQLite integers are signed, so anything above 9223372036854775807 is bound as a rounded
      // real: 18446744073709551615 becomes 18446744073709551616.0.
      if (u > static_cast<uint64_t>(INT64_MAX)) return bind(index, static_cast<double>(u));
      return bind(index, static_cast<int64_t>(u));
    }
    case T::number_float:
      return bind(index, v.get<double>());
    case T::string:
      return bind(index, std::string_view(v.get_ref<const std::string&>()));
    default:
      // No SQLite call fails here, so the error is made by hand; SQLITE_MISMATCH lets
      // store::isRecordFault() blame the value.
      if (!bindFailed_) {
        bindFailed_ = true;
        bindError_ = Error{SQLITE_MISMATCH, "bind of parameter " + std::to_string(index) + ": not a JSON scalar"};
      }
      return *this;
  }
}

Result<bool> Query::step() {
  if (bindFailed_) return bindError_;
  sqlite3_stmt* st = s_->stmt_.get();
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) return true;
  // Stop after false: another step would start the statement over.
  if (rc == SQLITE_DONE) return false;
  return Error{rc, sqlite3_errmsg(sqlite3_db_handle(st))};
}

Status Query::run() {
  // Rows that come back on the way are dropped.
  while (true) {
    auto r = step();
    if (!r) return r.error();
    if (!*r) return {};
  }
}

// sqlite3_data_count gives 0 when no row is ready, unlike sqlite3_column_count.
int Query::columnCount() const { return s_->stmt_ ? sqlite3_data_count(s_->stmt_.get()) : 0; }

ValueType Query::type(int column) const {
  switch (sqlite3_column_type(s_->stmt_.get(), column)) {
    case SQLITE_INTEGER:
      return ValueType::Integer;
    case SQLITE_FLOAT:
      return ValueType::Real;
    case SQLITE_TEXT:
      return ValueType::Text;
    case SQLITE_BLOB:
      return ValueType::Blob;
    default:
      return ValueType::Null;
  }
}

int64_t Query::int64(int column) const { return sqlite3_column_int64(s_->stmt_.get(), column); }

double Query::real(int column) const { return sqlite3_column_double(s_->stmt_.get(), column); }

std::string Query::text(int column) const {
  sqlite3_stmt* st = s_->stmt_.get();
  const unsigned char* p = sqlite3_column_text(st, column);
  // Ask for the bytes after the text: the text call may convert the value, and the length must be
  // that of the UTF-8 result. Using the length keeps embedded NULs.
  int n = sqlite3_column_bytes(st, column);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

namespace {
// The current row's column as a SqlValue or as JSON, by its storage type (a blob as text).
template <class V>
V columnAs(const Query& q, int column, V null) {
  // The type is read first because SQLite leaves it undefined once a read has converted the
  // column.
  switch (q.type(column)) {
    case ValueType::Integer:
      return q.int64(column);
    case ValueType::Real:
      return q.real(column);
    case ValueType::Text:
    case ValueType::Blob:
      return q.text(column);
    default:
      return null;
  }
}
}  // namespace

SqlValue Query::value(int column) const { return columnAs<SqlValue>(*this, column, std::monostate{}); }

nlohmann::json Query::json(int column) const { return columnAs<nlohmann::json>(*this, column, nullptr); }

std::string Query::columnName(int column) const {
  const char* n = sqlite3_column_name(s_->stmt_.get(), column);
  return n ? n : "";
}

}  // namespace qv
