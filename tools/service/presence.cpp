/*
 * Maintains the online and idle flags others see and the numbering that lets a poll find changed
 * users. touch and markActive only store times; refresh compares those times with the published
 * flags and writes the differences. changed and refresh both take numbers from one counter in the
 * meta table, which updateCursor reads.
 */
#include "service/presence.h"

namespace qv::service::presence {

namespace {
// Increments before reading, so the number returned is newer than the ones handed out before.
int64_t nextUpdateNumber(Database& db) {
  db.run("UPDATE meta SET value = value + 1 WHERE key = 'userUpdateSeq'");
  return updateCursor(db);
}
}  // namespace

void touch(Database& db, int64_t user, int64_t now) {
  db.run("UPDATE users SET last_seen = ?1 WHERE id = ?2", now, user);
}

void markActive(Database& db, int64_t user, int64_t now) {
  db.run("UPDATE users SET last_seen = ?1, last_activity = ?1 WHERE id = ?2", now, user);
}

void changed(Database& db, int64_t user) {
  db.run("UPDATE users SET update_seq = ?1 WHERE id = ?2", nextUpdateNumber(db), user);
}

// At now = 1000 a user with a session is online from last_seen 880 on, and also idle when
// last_activity is below 400. The users changed in one run share one number.
void refresh(Database& db, int64_t now) {
  static const char* kSql = R"sql(
    WITH state AS (
      SELECT u.id AS id,
             (EXISTS (SELECT 1 FROM sessions s WHERE s.user_id = u.id) AND u.last_seen >= ?1) AS online,
             u.last_activity < ?2 AS inactive
      FROM users u)
    UPDATE users SET
      shown_online = (SELECT online FROM state WHERE state.id = users.id),
      shown_idle = (SELECT online AND inactive FROM state WHERE state.id = users.id),
      update_seq = ?3
    WHERE id IN (SELECT state.id FROM state JOIN users u ON u.id = state.id
                 WHERE u.shown_online != state.online OR u.shown_idle != (state.online AND state.inactive))
  )sql";
  // Only a candidate: the counter is stored below if a row changed, so a refresh without changes
  // leaves the cursor where it was.
  int64_t next = updateCursor(db) + 1;
  db.run(kSql, now - kOnlineWindowSeconds, now - kIdleAfterSeconds, next);
  if (db.changes() > 0) db.run("UPDATE meta SET value = ?1 WHERE key = 'userUpdateSeq'", next);
}

int64_t updateCursor(Database& db) {
  return db.scalar(0, "SELECT value FROM meta WHERE key = 'userUpdateSeq'");
}

}  // namespace qv::service::presence
