#pragma once
// A transaction on a Database: BEGIN when made, COMMIT when told, ROLLBACK when it goes away
// uncommitted (also after a failed commit).
#include "platform/store/database.h"
#include "platform/system/result.h"

namespace qv {

class Transaction {
 public:
  // Begins a transaction (BEGIN; IMMEDIATE takes the write lock at once).
  static Result<Transaction> begin(Database& db, bool immediate = false);

  Transaction(Transaction&& o) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  ~Transaction();

  Status commit();
  Status rollback();
  bool active() const { return db_.isOpen(); }

 private:
  explicit Transaction(Database db) : db_(std::move(db)) {}
  Database db_;  // shares the connection, so moving the caller's Database is harmless
};

}  // namespace qv
