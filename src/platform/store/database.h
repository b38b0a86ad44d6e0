#pragma once
// An SQLite database connection (in memory or a file), closed when the last Database or
// Statement made from it goes away. Every failure comes back as a Result carrying SQLite's
// message.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/statement.h"
#include "platform/system/result.h"

struct sqlite3;

namespace qv {

class Database {
 public:
  // Opens (and creates when missing) the database file at `path`.
  static Result<Database> open(const std::string& path);
  // A new, empty database in memory.
  static Result<Database> openInMemory();

  Database() = default;  // closed
  Database(Database&&) noexcept = default;
  Database& operator=(Database&&) noexcept = default;

  bool isOpen() const { return static_cast<bool>(db_); }
  // Closes this handle (statements made from it keep the connection until they go).
  void close() { db_.reset(); }

  // Runs one or more statements without parameters (schema, PRAGMA, BEGIN ...).
  Status exec(std::string_view sql);
  // Prepares one statement, to be kept and used many times.
  Result<Statement> prepare(std::string_view sql);

  // Row id of the last insert, and rows changed by the last statement.
  int64_t lastInsertRowId() const;
  int changes() const;
  // SQLite's message for the last failure on this connection.
  std::string errorMessage() const;

 private:
  friend class Transaction;
  explicit Database(std::shared_ptr<sqlite3> db) : db_(std::move(db)) {}
  std::shared_ptr<sqlite3> db_;
};

}  // namespace qv
