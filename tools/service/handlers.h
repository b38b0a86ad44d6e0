// The request handlers, one small function per request. Each reads its fields through
// `Context::fields`, works on the database, and returns the reply's own keys; `status` 1 and
// `datatype` are added by the shared reply writer, and a refusal is thrown as a Refusal.
#pragma once

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/credentials.h"
#include "service/database.h"
#include "service/fields.h"

namespace qv::service {

struct ServiceSettings {
  // `launchRequest` with an older `userVersion` is refused with `failureCode` 1.
  int64_t minimumClientVersion = 112;
};

// The slow password work of `login` and `attemptRegistration`, done before the request takes the
// service's lock so that other requests are not held up by it.
struct PasswordWork {
  // login: the user whose stored hash the sent digest was checked against (0: no such user), and
  // the result; the handler takes it only when that user still has the same hash.
  int64_t checkedUser = 0;
  std::string checkedHash;
  bool matches = false;
  // attemptRegistration: the new password record made from the sent digest.
  std::optional<PasswordRecord> fresh;
};

struct Context {
  Database& db;
  const ServiceSettings& settings;
  Fields fields;
  int64_t now;            // the service's clock, whole seconds
  int64_t user = 0;       // the signed-in user of a "datarequest"
  std::string tokenHash;  // that user's session
  const PasswordWork* password = nullptr;
};

using Handler = nlohmann::json (*)(Context&);

// A stored upload as the handlers need it.
struct MediaInfo {
  int64_t id = 0;
  std::string accessId;
  int64_t owner = 0;
  int64_t privacy = 0;
  int64_t type = 0;  // 1 image, 2 audio, 3 video
  int64_t duration = 0;
};

// An uploaded file of a multipart request.
struct UploadedFile {
  std::string filename;
  std::string contentType;
  std::string content;
};

namespace handlers {

// The password work of a `login` or `attemptRegistration` request, done outside the service's lock;
// `lock` is taken only to read the stored hash.
PasswordWork preparePassword(Database& db, const nlohmann::json& request, std::mutex& lock);

// Sign-in and account (no session needed).
nlohmann::json login(Context& ctx);
nlohmann::json attemptRegistration(Context& ctx);
nlohmann::json checkUsername(Context& ctx);
nlohmann::json chatPoll(Context& ctx);

// Signed in.
nlohmann::json logout(Context& ctx);
nlohmann::json launchRequest(Context& ctx);
nlohmann::json dataPoll(Context& ctx);
nlohmann::json joinChatroom(Context& ctx);
nlohmann::json sendChatroomMessage(Context& ctx);
nlohmann::json sendPrivateMessage(Context& ctx);
nlohmann::json updateGCMID(Context& ctx);
nlohmann::json enableSystemNotifications(Context& ctx);
nlohmann::json reportMedia(Context& ctx);
nlohmann::json reportUser(Context& ctx);
nlohmann::json createChatroom(Context& ctx);
nlohmann::json markThreadRead(Context& ctx);
nlohmann::json markAllMessagesRead(Context& ctx);
nlohmann::json deleteMessageThread(Context& ctx);
nlohmann::json addFriend(Context& ctx);
nlohmann::json removeFriend(Context& ctx);
nlohmann::json addUserBlock(Context& ctx);
nlohmann::json removeUserBlock(Context& ctx);
nlohmann::json openPhotoList(Context& ctx);
nlohmann::json userSearch2(Context& ctx);
nlohmann::json usernameSearch2(Context& ctx);
nlohmann::json activeUsers(Context& ctx);
nlohmann::json changeMediaPrivacyType(Context& ctx);
nlohmann::json deleteMedia(Context& ctx);
nlohmann::json setMainProfileImage(Context& ctx);
nlohmann::json removeMainProfileImage(Context& ctx);
nlohmann::json changeProfileMessage(Context& ctx);
nlohmann::json saveProfileLocation(Context& ctx);
nlohmann::json saveProfileAgeSex(Context& ctx);
nlohmann::json adView(Context& ctx);
nlohmann::json adClick(Context& ctx);
// The multipart upload; its text parts are the fields (as texts).
nlohmann::json uploadMedia(Context& ctx, const UploadedFile& file);

}  // namespace handlers

// Shared look-ups of the handlers.
std::optional<int64_t> currentRoom(Database& db, int64_t user);
std::optional<int64_t> roomNamed(Database& db, std::string_view name);
std::string roomName(Database& db, int64_t room);
std::optional<MediaInfo> findMedia(Database& db, std::string_view accessId);
std::optional<int64_t> userNamed(Database& db, std::string_view username);
// The user id in the field `key`: another user than the signed-in one, who exists.
int64_t otherUserField(Context& ctx, std::string_view key);
// True when `user` ignores `other`.
bool ignores(Database& db, int64_t user, int64_t other);
// The number of characters (code points) of UTF-8 text.
size_t characterCount(std::string_view text);
// Refuses a text longer than `limit` characters, naming the limit.
void checkLength(std::string_view text, size_t limit, std::string_view what);
// A media id the client may use as a file name: 1 to 64 ASCII letters and digits.
bool isMediaId(std::string_view id);
// The service-clock date "YYYY-MM-DD" of a time.
std::string dateText(int64_t seconds);

}  // namespace qv::service
