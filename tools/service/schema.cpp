#include "service/schema.h"

namespace qv::service {

bool createSchema(Database& db) {
  bool fresh = db.scalar(0, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'") == 0;
  db.exec(R"sql(
    CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);
    INSERT OR IGNORE INTO meta (key, value) VALUES ('userUpdateSeq', 0);

    CREATE TABLE IF NOT EXISTS rooms (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      name TEXT NOT NULL UNIQUE COLLATE NOCASE,
      owner TEXT NOT NULL);

    CREATE TABLE IF NOT EXISTS users (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      username TEXT NOT NULL UNIQUE COLLATE NOCASE,
      password_salt BLOB NOT NULL,
      password_hash BLOB NOT NULL,
      email TEXT NOT NULL DEFAULT '',
      age INTEGER NOT NULL DEFAULT 18,
      sex INTEGER NOT NULL DEFAULT 1,
      location TEXT NOT NULL DEFAULT '',
      join_date TEXT NOT NULL DEFAULT '',
      profile_message TEXT NOT NULL DEFAULT '',
      profile_image TEXT NOT NULL DEFAULT '0',
      current_room INTEGER REFERENCES rooms(id),
      last_seen INTEGER NOT NULL DEFAULT 0,
      last_activity INTEGER NOT NULL DEFAULT 0,
      shown_online INTEGER NOT NULL DEFAULT 0,
      shown_idle INTEGER NOT NULL DEFAULT 0,
      update_seq INTEGER NOT NULL DEFAULT 0,
      flood_until INTEGER NOT NULL DEFAULT 0,
      push_token TEXT,
      notifications_enabled INTEGER NOT NULL DEFAULT 0);
    CREATE INDEX IF NOT EXISTS users_update_seq ON users (update_seq);

    CREATE TABLE IF NOT EXISTS sessions (
      token_hash TEXT PRIMARY KEY,
      user_id INTEGER NOT NULL REFERENCES users(id),
      created INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS sessions_user ON sessions (user_id);

    -- One row per (user, other user) as the first user sees the relation.
    CREATE TABLE IF NOT EXISTS relations (
      user_id INTEGER NOT NULL REFERENCES users(id),
      other_id INTEGER NOT NULL REFERENCES users(id),
      friend_status INTEGER NOT NULL DEFAULT 0,
      ignore_status INTEGER NOT NULL DEFAULT 0,
      PRIMARY KEY (user_id, other_id));

    CREATE TABLE IF NOT EXISTS room_messages (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      room_id INTEGER NOT NULL REFERENCES rooms(id),
      user_id INTEGER NOT NULL REFERENCES users(id),
      message TEXT NOT NULL,
      type INTEGER NOT NULL,
      ts INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS room_messages_room ON room_messages (room_id, id);
    CREATE INDEX IF NOT EXISTS room_messages_user ON room_messages (user_id, ts);

    CREATE TABLE IF NOT EXISTS private_messages (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      sender INTEGER NOT NULL REFERENCES users(id),
      recipient INTEGER NOT NULL REFERENCES users(id),
      message TEXT NOT NULL,
      type INTEGER NOT NULL,
      ts INTEGER NOT NULL,
      read INTEGER NOT NULL DEFAULT 0,
      duration INTEGER NOT NULL DEFAULT 0);
    CREATE INDEX IF NOT EXISTS private_messages_sender ON private_messages (sender, id);
    CREATE INDEX IF NOT EXISTS private_messages_recipient ON private_messages (recipient, id);

    CREATE TABLE IF NOT EXISTS media (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      access_id TEXT NOT NULL UNIQUE,
      owner INTEGER NOT NULL REFERENCES users(id),
      privacy INTEGER NOT NULL,
      type INTEGER NOT NULL,
      duration INTEGER NOT NULL DEFAULT 0,
      mime TEXT NOT NULL,
      data BLOB NOT NULL,
      created INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS media_owner ON media (owner);

    CREATE TABLE IF NOT EXISTS reports (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      reporter INTEGER NOT NULL REFERENCES users(id),
      media_id INTEGER REFERENCES media(id),
      reported_user INTEGER REFERENCES users(id),
      reason_code INTEGER,
      description TEXT,
      ts INTEGER NOT NULL);

    -- A conversation deleted by one of its users: that user no longer gets its messages up to
    -- `up_to` (the partner still does).
    CREATE TABLE IF NOT EXISTS thread_deletions (
      user_id INTEGER NOT NULL REFERENCES users(id),
      other_id INTEGER NOT NULL REFERENCES users(id),
      up_to INTEGER NOT NULL,
      PRIMARY KEY (user_id, other_id));

    -- The first frame of each video (JPEG), which its thumbnails are made from.
    CREATE TABLE IF NOT EXISTS video_frames (
      media_id INTEGER PRIMARY KEY REFERENCES media(id) ON DELETE CASCADE,
      jpeg BLOB NOT NULL);

    -- Ads registered by the client after the ad network answered it, and their views and clicks.
    CREATE TABLE IF NOT EXISTS ads (
      id INTEGER PRIMARY KEY AUTOINCREMENT,
      user_id INTEGER NOT NULL REFERENCES users(id),
      acid TEXT NOT NULL,
      mtpid TEXT NOT NULL,
      image_url TEXT NOT NULL,
      ts INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS ad_events (
      ad_id INTEGER NOT NULL REFERENCES ads(id),
      user_id INTEGER NOT NULL REFERENCES users(id),
      kind TEXT NOT NULL,
      scene TEXT NOT NULL,
      ts INTEGER NOT NULL);
  )sql");
  return fresh;
}

}  // namespace qv::service
