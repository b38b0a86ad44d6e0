/*
 * Small queries and text checks shared by the request handlers. The lookups that give an optional
 * id use 0 for "none", so they rely on no real room or user having the id 0. Some checks hand back
 * a result for the caller to act on, while otherUserField and checkLength throw a Refusal that
 * ends the handler's work.
 */
#include <cctype>
#include <ctime>

#include "service/handlers.h"
#include "service/refusal.h"

namespace qv::service {

std::optional<int64_t> currentRoom(Database& db, int64_t user) {
  int64_t room = db.scalar(0, "SELECT current_room FROM users WHERE id = ?1", user);
  if (room == 0) return {};
  return room;
}

std::optional<int64_t> roomNamed(Database& db, std::string_view name) {
  // COLLATE BINARY makes the room name match byte for byte, case included, whatever collation the
  // column has. The username query in userNamed leaves that to its column.
  int64_t room = db.scalar(0, "SELECT id FROM rooms WHERE name = ?1 COLLATE BINARY", name);
  if (room == 0) return {};
  return room;
}

std::string roomName(Database& db, int64_t room) {
  Statement stmt = db.query("SELECT name FROM rooms WHERE id = ?1", room);
  return stmt.step() ? stmt.text(0) : std::string();
}

std::optional<MediaInfo> findMedia(Database& db, std::string_view accessId) {
  if (!isMediaId(accessId)) return {};
  Statement stmt = db.query(
      "SELECT id, access_id, owner, privacy, type, duration FROM media WHERE access_id = ?1", accessId);
  if (!stmt.step()) return {};
  // The values are matched to the struct's fields by position, so the column list, these indexes
  // and the order in MediaInfo must change together.
  return MediaInfo{stmt.integer(0), stmt.text(1),    stmt.integer(2),
                   stmt.integer(3), stmt.integer(4), stmt.integer(5)};
}

std::optional<int64_t> userNamed(Database& db, std::string_view username) {
  int64_t user = db.scalar(0, "SELECT id FROM users WHERE username = ?1", username);
  if (user == 0) return {};
  return user;
}

int64_t otherUserField(Context& ctx, std::string_view key) {
  int64_t other = ctx.fields.integer(key);
  if (other == ctx.user) throw Refusal("You cannot do that with your own account.");
  if (ctx.db.scalar(0, "SELECT COUNT(*) FROM users WHERE id = ?1", other) == 0)
    throw Refusal("That user does not exist.");
  return other;
}

// Reads only the row that belongs to `user`, so swapping the two ids asks a different question. No
// row counts as not ignoring.
bool ignores(Database& db, int64_t user, int64_t other) {
  return db.scalar(0, "SELECT ignore_status FROM relations WHERE user_id = ?1 AND other_id = ?2", user,
                   other) == 1;
}

size_t characterCount(std::string_view text) {
  size_t count = 0;
  // UTF-8 continuation bytes have the bits 10xxxxxx and are skipped, so each character counts
  // once, by its first byte: the two bytes C3 A9 count as one.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

void checkLength(std::string_view text, size_t limit, std::string_view what) {
  if (characterCount(text) > limit)
    throw Refusal("Your " + std::string(what) + " is too long: at most " + std::to_string(limit) +
                  " characters are allowed.");
}

bool isMediaId(std::string_view id) {
  // A lone "0" is turned down although it is a digit; "00" passes.
  if (id.empty() || id.size() > 64 || id == "0") return false;
  // The cast matters because isalnum is undefined for negative values, which bytes above 127 can
  // have as char.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string dateText(int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // Uses UTC, so the date does not depend on the machine's time zone: 86399 and 86400 fall on
  // different days everywhere.
  gmtime_r(&time, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

}  // namespace qv::service
