/*
 * Opens SQLite connections and hands every failure back as an Error with SQLite's code and
 * message. The connection sits in a shared_ptr that closes it, and prepare() gives each Statement
 * a copy, so statements keep working after the Database is closed. exec() and prepare() refuse a
 * closed handle before they reach SQLite.
 */
#include "platform/store/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// sqlite3_close_v2 puts off the real close while statements are unfinalized. Move-assigning a
// Statement relies on this, as it replaces db_ before stmt_.
std::shared_ptr<sqlite3> own(sqlite3* db) {
  return std::shared_ptr<sqlite3>(db, [](sqlite3* d) { sqlite3_close_v2(d); });
}
}  // namespace

Result<Database> Database::open(const std::string& path) {
  // A database file holds the user's data: readable by the user alone, whether it is new (SQLite
  // would make it by the umask) or was left open to others.
  if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
    // The mode counts only when the file is created; fchmod() narrows an existing one.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);
      ::close(fd);
    }
  }
  sqlite3* db = nullptr;
  // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it or its
  // statements at once.
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still yield a handle; it owns the message, so copy that before closing.
    Error e{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    sqlite3_close_v2(db);
    return e;
  }
  sqlite3_extended_result_codes(db, 1);
  return Database(own(db));
}

Result<Database> Database::openInMemory() {
  return open(":memory:");
}

Status Database::exec(std::string_view sql) {
  if (!db_) return Error{SQLITE_MISUSE, "the database is closed"};
  // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
  std::string text(sql);
  char* msg = nullptr;
  int rc = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    Error e{rc, msg ? msg : sqlite3_errmsg(db_.get())};
    sqlite3_free(msg);
    return e;
  }
  return {};
}

Result<Statement> Database::prepare(std::string_view sql) {
  if (!db_) return Error{SQLITE_MISUSE, "the database is closed"};
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(db_.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &st, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return Error{rc, sqlite3_errmsg(db_.get())};
  }
  // Empty text or a lone comment prepares without error but yields no statement.
  if (!st) return Error{SQLITE_MISUSE, "no statement in the text"};
  // Only one statement per Statement: anything but blanks after it is an error.
  for (const char* p = tail; p && p < sql.data() + sql.size(); ++p) {
    // "SELECT 1; ;" passes, while "SELECT 1; -- x" is refused, as a comment after the semicolon
    // counts as text.
    if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r' && *p != ';') {
      sqlite3_finalize(st);
      return Error{SQLITE_MISUSE, "more than one statement in the text"};
    }
  }
  return Statement(db_, std::shared_ptr<sqlite3_stmt>(st, sqlite3_finalize));
}

int64_t Database::lastInsertRowId() const {
  return db_ ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

int Database::changes() const {
  return db_ ? sqlite3_changes(db_.get()) : 0;
}

std::string Database::errorMessage() const {
  return db_ ? sqlite3_errmsg(db_.get()) : "the database is closed";
}

}  // namespace qv
