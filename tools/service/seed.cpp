#include "service/seed.h"

#include <QByteArray>
#include <string>

#include "service/clips.h"
#include "service/credentials.h"
#include "service/handlers.h"
#include "service/images.h"
#include "service/presence.h"
#include "service/video_frames.h"

namespace qv::service {

namespace {
constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// Entry i belongs with entry i of `kProfiles` and with the `User` enumerator of value i, so
// accounts are added or moved in all three places together.
constexpr SeedAccount kAccounts[] = {{"demo", "demo1234"},
                                     {"alice", "alice1234"},
                                     {"bob", "bob12345"},
                                     {"carol", "carol1234"},
                                     {"eve", "eve12345"}};

struct Profile {
  int age;
  int sex;
  const char* location;
  const char* message;
  int64_t joinedDaysAgo;
  int64_t lastActiveAgo;
  const char* room;  // nullptr: in no room
  int picture;       // seed picture variant, -1 for none
};

constexpr Profile kProfiles[] = {
    {24, 1, "Portland, OR", "Trying out Quorvine.", 12, 2 * kDay, nullptr, 0},
    {27, 2, "Austin, TX", "Coffee first, then chat.", 340, 20 * kMinute, "General Chat", 1},
    {31, 1, "Leeds, UK", "Night owl. Ask me about board games.", 95, 3 * kHour, "Anything Goes", 2},
    {22, 2, "Toronto, ON", "", 4, 9 * kDay, "Night Owls", -1},
    {35, 2, "Reno, NV", "Buy cheap followers now!!!", 1, 30 * kMinute, "General Chat", 6},
};

enum User { kDemo, kAlice, kBob, kCarol, kEve, kUserCount };

// Stores a generated JPEG as a picture (type 1) and returns its row id; messages and profiles need
// the access id, which `accessIdOf` looks up. The view given to `Blob` points into `jpeg`, which
// must live until the insert has run.
int64_t insertMedia(Database& db, int64_t owner, int64_t privacy, int variant, int64_t created) {
  QByteArray jpeg = seedPicture(variant);
  std::string accessId = randomHex(16);
  db.run(
      "INSERT INTO media (access_id, owner, privacy, type, duration, mime, data, created) "
      "VALUES (?1, ?2, ?3, 1, 0, 'image/jpeg', ?4, ?5)",
      accessId, owner, privacy, Blob{std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size()))},
      created);
  return db.lastInsertId();
}

std::string accessIdOf(Database& db, int64_t media) {
  Statement stmt = db.query("SELECT access_id FROM media WHERE id = ?1", media);
  return stmt.step() ? stmt.text(0) : std::string();
}

// A generated clip stored as an upload; its "id|seconds" or bare id, or empty when it could not be
// made (the messages that would carry it are then left out).
struct StoredClip {
  std::string id;
  int seconds = 0;
};
StoredClip insertClip(Database& db, int64_t owner, int64_t privacy, ClipKind kind, int variant,
                      int64_t created) {
  Clip clip = makeClip(kind, variant);
  if (clip.bytes.empty()) return {};
  std::string accessId = randomHex(16);
  db.run(
      "INSERT INTO media (access_id, owner, privacy, type, duration, mime, data, created) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      accessId, owner, privacy, kind == ClipKind::Mp4 ? 3 : 2, clip.seconds, clip.mime, Blob{clip.bytes},
      created);
  if (kind == ClipKind::Mp4) storeVideoFrame(db, db.lastInsertId(), clip.bytes);
  return {accessId, clip.seconds};
}
}  // namespace

std::span<const SeedAccount> seedAccounts() {
  return kAccounts;
}

void seed(Database& db, int64_t now) {
  const char* rooms[][2] = {{"General Chat", "alice"}, {"Anything Goes", "bob"}, {"Night Owls", "carol"}};
  for (const auto& room : rooms) db.run("INSERT INTO rooms (name, owner) VALUES (?1, ?2)", room[0], room[1]);

  int64_t ids[kUserCount];
  for (int i = 0; i < kUserCount; ++i) {
    const Profile& p = kProfiles[i];
    PasswordRecord password = hashPasswordDigest(passwordDigest(kAccounts[i].password));
    // The room is found by name, so rooms must be inserted first. A subselect that finds no row
    // gives NULL, which leaves the user in no room. ?11 fills both `last_seen` and
    // `last_activity`.
    db.run(
        "INSERT INTO users (username, password_salt, password_hash, email, age, sex, location, join_date, "
        "profile_message, current_room, last_seen, last_activity) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
        "?9, "
        "(SELECT id FROM rooms WHERE name = ?10), ?11, ?11)",
        kAccounts[i].username, Blob{password.salt}, Blob{password.hash},
        std::string(kAccounts[i].username) + "@example.invalid", p.age, p.sex, p.location,
        dateText(now - p.joinedDaysAgo * kDay), p.message, p.room ? p.room : "", now - p.lastActiveAgo);
    // Read before the picture is stored, because that insert changes the last id.
    ids[i] = db.lastInsertId();
    if (p.picture >= 0) {
      int64_t picture = insertMedia(db, ids[i], 1, p.picture, now - p.joinedDaysAgo * kDay);
      db.run("UPDATE users SET profile_image = ?1 WHERE id = ?2", accessIdOf(db, picture), ids[i]);
    }
  }

  // Pictures: one posted in General Chat, one sent privately to demo, and demo's library with one
  // upload of each privacy (public, friends, private) and a video.
  std::string roomPicture = accessIdOf(db, insertMedia(db, ids[kAlice], 1, 3, now - 2 * kHour));
  std::string privatePicture = accessIdOf(db, insertMedia(db, ids[kAlice], 3, 4, now - 5 * kHour));
  insertMedia(db, ids[kDemo], 1, 5, now - 3 * kDay);
  insertMedia(db, ids[kDemo], 2, 7, now - 2 * kDay);
  insertMedia(db, ids[kDemo], 3, 8, now - kDay);
  insertClip(db, ids[kDemo], 1, ClipKind::Mp4, 0, now - 20 * kHour);
  insertMedia(db, ids[kAlice], 2, 9, now - 6 * kDay);  // for alice's friends (demo)

  // Clips: an MP3 in General Chat (chat room audio), a video in Anything Goes, and an AMR-NB voice
  // message (conversation audio) and a video message from alice to demo.
  StoredClip roomAudio = insertClip(db, ids[kBob], 5, ClipKind::Mp3, 1, now - 85 * kMinute);
  StoredClip roomVideo = insertClip(db, ids[kAlice], 1, ClipKind::Mp4, 2, now - 3 * kHour);
  StoredClip voiceMessage = insertClip(db, ids[kAlice], 4, ClipKind::AmrNb, 3, now - 4 * kHour);
  StoredClip videoMessage = insertClip(db, ids[kAlice], 3, ClipKind::Mp4, 1, now - 4 * kHour);
  // Room messages have no duration column, so the length travels in the text: id "ab12" with 7
  // seconds becomes "ab12|7". Private messages have the column and carry the bare id.
  auto withSeconds = [](const StoredClip& c) { return c.id + "|" + std::to_string(c.seconds); };

  struct RoomLine {
    const char* room;
    User user;
    int type;
    std::string message;
    int64_t ago;
  };
  // Within a room the lines run from oldest to newest, because ids follow insertion order and
  // messages are read by id. The type says what the text holds: 0 plain text, 1 a picture's access
  // id, 2 audio and 3 video.
  const RoomLine lines[] = {
      {"General Chat", kAlice, 0, "Morning everyone!", 3 * kHour},
      {"General Chat", kCarol, 0, "Hi Alice! How's the weather in Austin?", 3 * kHour - 2 * kMinute},
      {"General Chat", kAlice, 0, "Sunny as always :) Here's the view from my balcony.", 2 * kHour + kMinute},
      {"General Chat", kAlice, 1, roomPicture, 2 * kHour},
      {"General Chat", kBob, 0, "Anyone up for a game later?", 90 * kMinute},
      {"General Chat", kBob, 2, roomAudio.id.empty() ? "" : withSeconds(roomAudio), 85 * kMinute},
      {"General Chat", kCarol, 0, "Count me in & bring snacks <3", 80 * kMinute},
      {"General Chat", kEve, 0, "Buy cheap followers now!!! Visit my profile", 30 * kMinute},
      {"Anything Goes", kBob, 0, "Welcome to Anything Goes. Keep it friendly.", 6 * kHour},
      {"Anything Goes", kAlice, 0, "Did anyone watch the match last night?", 4 * kHour},
      {"Anything Goes", kBob, 0, "Best game of the season, \"no contest\".", 4 * kHour - 5 * kMinute},
      {"Anything Goes", kAlice, 3, roomVideo.id.empty() ? "" : withSeconds(roomVideo), 3 * kHour},
      {"Night Owls", kCarol, 0, "Still awake?", 9 * kDay},
  };
  for (const RoomLine& line : lines)
    if (!line.message.empty())
      db.run(
          "INSERT INTO room_messages (room_id, user_id, message, type, ts) "
          "VALUES ((SELECT id FROM rooms WHERE name = ?1), ?2, ?3, ?4, ?5)",
          line.room, ids[line.user], line.message, line.type, now - line.ago);

  struct PrivateLine {
    User from;
    User to;
    int type;
    std::string message;
    int read;
    int64_t ago;
  };
  // The types differ from those of rooms: here 2 is a friend request, 3 a voice message and 4 a
  // video message. The request's text has to equal `kOpenRequest` of the relation handlers, or
  // accepting or declining it would not find this message to close.
  const PrivateLine conversations[] = {
      {kAlice, kDemo, 0, "Hey demo, welcome to Quorvine!", 1, 2 * kDay},
      {kDemo, kAlice, 0, "Thanks Alice! Glad to be here.", 1, 2 * kDay - 10 * kMinute},
      {kAlice, kDemo, 1, privatePicture, 0, 5 * kHour},
      {kAlice, kDemo, 3, voiceMessage.id, 0, 4 * kHour},
      {kAlice, kDemo, 4, videoMessage.id, 0, 4 * kHour - kMinute},
      {kBob, kDemo, 2, "Friend Request", 0, 4 * kHour},
      {kBob, kDemo, 0, "Are you coming to Night Owls tonight?", 0, 3 * kHour},
      {kEve, kDemo, 0, "Hi! Want cheap followers?", 0, 50 * kMinute},
  };
  for (const PrivateLine& line : conversations) {
    if (line.message.empty()) continue;
    // The length is found by comparing the text with the clips' ids. The empty id of a failed clip
    // cannot match, because empty messages were skipped above.
    int seconds = line.message == voiceMessage.id   ? voiceMessage.seconds
                  : line.message == videoMessage.id ? videoMessage.seconds
                                                    : 0;
    db.run(
        "INSERT INTO private_messages (sender, recipient, message, type, ts, read, duration) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        ids[line.from], ids[line.to], line.message, line.type, now - line.ago, line.read, seconds);
  }

  // demo and alice are friends; bob has asked demo; demo ignores eve.
  const int64_t relations[][4] = {{ids[kDemo], ids[kAlice], 3, 0},
                                  {ids[kAlice], ids[kDemo], 3, 0},
                                  {ids[kBob], ids[kDemo], 1, 0},
                                  {ids[kDemo], ids[kBob], 2, 0},
                                  {ids[kDemo], ids[kEve], 0, 1}};
  // The statuses are those of the relation handlers: 3 friends, 1 request sent, 2 request
  // received. Friendships and requests need a row for each side; ignoring is one-sided, so demo's
  // row about eve has no counterpart.
  for (const auto& r : relations)
    db.run("INSERT INTO relations (user_id, other_id, friend_status, ignore_status) VALUES (?1, ?2, ?3, ?4)",
           r[0], r[1], r[2], r[3]);

  // Users are inserted with update number 0. A new number lifts each above a cursor of 0, so a
  // client starting there learns of them.
  for (int64_t id : ids) presence::changed(db, id);
  presence::refresh(db, now);
}

}  // namespace qv::service

namespace qv::service {

// Can run once per database, after `seed`: a second run would repeat "Room 1" and "user000001",
// which the unique names forbid. A `scale` of 0 adds no rows.
void seedScaled(Database& db, int64_t now, int scale) {
  constexpr int kUsersPerUnit = 100;
  constexpr int kRoomMessagesPerUnit = 1000;
  constexpr int kConversationsPerUnit = 50;
  constexpr int kDemoConversationsPerUnit = 20;
  constexpr int kMessagesPerConversation = 10;
  static const char* kWords[] = {"hello",  "anyone", "here",  "tonight", "game",  "coffee", "music", "great",
                                 "really", "what",   "about", "weekend", "movie", "later",  "sure",  "lol"};
  uint32_t state = 12345;
  // A linear congruential generator with a fixed start, so each run repeats the same draws. The
  // low bits of such a generator repeat quickly, so 8 are dropped; the other 24 give values below
  // 16,777,216, enough for the largest fixed bound, 30 * kDay = 2,592,000. `bound` must not be 0.
  auto next = [&state](uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  };
  auto sentence = [&] {
    std::string text;
    for (uint32_t n = 3 + next(8); n > 0; --n)
      text += std::string(text.empty() ? "" : " ") + kWords[next(16)];
    return text;
  };

  // One password record for every generated account: hashing 100,000 would take minutes.
  PasswordRecord password = hashPasswordDigest(passwordDigest(kScaledUserPassword));
  int64_t demo = db.scalar(0, "SELECT id FROM users WHERE username = 'demo'");
  for (int i = 1; i <= scale; ++i)
    db.run("INSERT INTO rooms (name, owner) VALUES (?1, 'demo')", "Room " + std::to_string(i));
  // Rooms are drawn from 1 to this number, which relies on ids without gaps: after `seed` and a
  // scale of 2 they are 1 to 5.
  int64_t rooms = db.scalar(0, "SELECT MAX(id) FROM rooms");

  Statement user = db.prepare(
      "INSERT INTO users (username, password_salt, password_hash, email, age, sex, location, join_date, "
      "profile_message, current_room, last_seen, last_activity) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)");
  // Generated accounts get consecutive ids from here, so one can be picked by arithmetic. After
  // the five seeded accounts, scale 1 gives 6 to 105.
  int64_t firstUser = db.scalar(0, "SELECT MAX(id) FROM users") + 1;
  int users = scale * kUsersPerUnit;
  for (int i = 1; i <= users; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "user%06d", i);
    // Binds ?1 to ?9; the last two follow below. C++ leaves the evaluation order of arguments
    // open, so which draw lands in which column can differ between compilers.
    user.bindAll(std::string(name), Blob{password.salt}, Blob{password.hash},
                 std::string(name) + "@example.invalid", static_cast<int64_t>(13 + next(60)),
                 static_cast<int64_t>(1 + next(2)), "Springfield",
                 dateText(now - static_cast<int64_t>(next(1000)) * kDay), sentence());
    if (next(3) == 0)
      user.bindNull(10);
    else
      user.bind(10, static_cast<int64_t>(1 + next(static_cast<uint32_t>(rooms))));
    user.bind(11, now - static_cast<int64_t>(next(30 * kDay)));
    user.run();
    user.reset();
  }
  int64_t lastUser = firstUser + users - 1;
  auto someone = [&] { return firstUser + static_cast<int64_t>(next(static_cast<uint32_t>(users))); };

  Statement roomMessage = db.prepare(
      "INSERT INTO room_messages (room_id, user_id, message, type, ts) VALUES (?1, ?2, ?3, 0, ?4)");
  int roomMessages = scale * kRoomMessagesPerUnit;
  for (int i = 0; i < roomMessages; ++i) {
    // Spreads the messages evenly over the last two days, rising with their ids. At scale 1 they
    // are about 173 seconds apart, and i = 500 of 1,000 is one day old. Dividing before
    // multiplying would lose the fraction at each step.
    roomMessage.bindAll(static_cast<int64_t>(1 + next(static_cast<uint32_t>(rooms))), someone(), sentence(),
                        now - 2 * kDay + (2 * kDay * i) / roomMessages);
    roomMessage.run();
    roomMessage.reset();
  }

  Statement privateMessage = db.prepare(
      "INSERT INTO private_messages (sender, recipient, message, type, ts, read) VALUES (?1, ?2, ?3, 0, ?4, "
      "?5)");
  int conversations = scale * kConversationsPerUnit;
  for (int c = 0; c < conversations; ++c) {
    bool withDemo = c % kConversationsPerUnit < kDemoConversationsPerUnit;
    int64_t a = withDemo ? demo : someone();
    int64_t b = firstUser + (c % users);
    // Keeps users from writing to themselves: `b` moves on to the next user, from the last back to
    // the first. Demo's id lies below `firstUser`, so it cannot collide.
    if (a == b) b = b == lastUser ? firstUser : b + 1;
    // Starts between seven days and one day ago. Ten messages seven minutes apart span 63 minutes,
    // so none lies in the future.
    int64_t start = now - 7 * kDay + static_cast<int64_t>(next(6 * kDay));
    for (int m = 0; m < kMessagesPerConversation; ++m) {
      bool fromA = next(2) == 0;
      // The last two messages, m = 8 and 9, stay unread.
      privateMessage.bindAll(fromA ? a : b, fromA ? b : a, sentence(), start + m * 7 * kMinute,
                             static_cast<int64_t>(m < kMessagesPerConversation - 2 ? 1 : 0));
      privateMessage.run();
      privateMessage.reset();
    }
  }
  for (int64_t id = firstUser; id <= lastUser; ++id) presence::changed(db, id);
}

}  // namespace qv::service
