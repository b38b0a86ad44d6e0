/*
 * Sorts errors by SQLite's primary code, leaving out negative codes such as Transaction's -1,
 * which the mask would turn into 255.
 */
#include "platform/store/store_error.h"

#include <sqlite3.h>

namespace qv::store {

namespace {

// Extended codes keep the primary one in the low byte: 2067 (unique constraint) gives 19,
// SQLITE_CONSTRAINT.
int primaryCode(const Error& e) {
  return e.code & 0xff;
}

}  // namespace

bool isNotADatabase(const Error& e) {
  int primary = primaryCode(e);
  return e.code >= 0 && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
}

bool isRecordFault(const Error& e) {
  int primary = primaryCode(e);
  return e.code >= 0 &&
         (primary == SQLITE_TOOBIG || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH);
}

}  // namespace qv::store
