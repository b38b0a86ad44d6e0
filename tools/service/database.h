// A small RAII layer over the sqlite3 C API for the stand-in service: one connection, statements
// whose values are always bound, and a transaction guard. Errors throw DatabaseError.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::service {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A blob value for binding, so that bytes are never mistaken for text.
struct Blob {
  std::string_view bytes;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  Statement& bind(int index, int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, Blob blob);
  Statement& bindNull(int index);

  // Binds the arguments to the parameters 1, 2, ... in order.
  template <class... Args>
  Statement& bindAll(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
    return *this;
  }

  // Advances to the next row: true while a row is there, false when done.
  bool step();
  // Runs a statement that returns no rows.
  void run();
  // Makes the statement ready to run again with new values.
  void reset();

  bool isNull(int column) const;
  int64_t integer(int column) const;
  std::string text(int column) const;
  std::string blob(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Database {
 public:
  // Opens (and creates when missing) the database file.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs fixed SQL text that carries no outside values.
  void exec(const char* sql);
  Statement prepare(const char* sql) { return Statement(db_, sql); }

  template <class... Args>
  Statement query(const char* sql, const Args&... args) {
    Statement stmt(db_, sql);
    stmt.bindAll(args...);
    return stmt;
  }
  template <class... Args>
  void run(const char* sql, const Args&... args) {
    query(sql, args...).run();
  }
  // The first column of the first row, or `fallback` when there is no row or it is NULL.
  template <class... Args>
  int64_t scalar(int64_t fallback, const char* sql, const Args&... args) {
    Statement stmt = query(sql, args...);
    if (!stmt.step() || stmt.isNull(0)) return fallback;
    return stmt.integer(0);
  }

  int64_t lastInsertId() const;
  int changes() const;

 private:
  sqlite3* db_ = nullptr;
};

// BEGIN IMMEDIATE on construction; rolls back on destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace qv::service
