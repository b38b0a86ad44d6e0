/*
 * Holds its own share of the connection while the transaction is active; a closed db_ means it has
 * ended.
 */
#include "platform/store/transaction.h"

#include <utility>

namespace qv {

Result<Transaction> Transaction::begin(Database& db, bool immediate) {
  if (Status s = db.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN"); !s) return s.error();
  return Transaction(Database(db.db_));
}

Transaction::Transaction(Transaction&& o) noexcept : db_(std::move(o.db_)) { o.db_.close(); }

Transaction::~Transaction() {
  if (db_.isOpen()) (void)rollback();
}

Status Transaction::commit() {
  if (!db_.isOpen()) return Error{-1, "the transaction has ended"};
  Status s = db_.exec("COMMIT");
  // A failed COMMIT, such as a busy one, can leave the transaction open. The caller gets the
  // commit's error, not the rollback's.
  if (!s) {
    (void)rollback();
    return s;
  }
  db_.close();
  return {};
}

Status Transaction::rollback() {
  if (!db_.isOpen()) return Error{-1, "the transaction has ended"};
  // Emptying db_ first keeps the destructor from rolling back again if ROLLBACK fails.
  Database db = std::move(db_);
  db_.close();
  return db.exec("ROLLBACK");
}

}  // namespace qv
