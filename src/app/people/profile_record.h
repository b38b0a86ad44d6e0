#pragma once
// The profile screen's copy of the viewed user's `userData` row (`ProfileRecord`), read once when
// the screen is built, and the two local changes the screen makes for its relation buttons: the
// friend and ignore codes written back (`saveRelationState`) and the user's `friendsList` rows.
// Every value goes into the store as a bound parameter; the user id is bound as an integer.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::app {

class Frame;

// `FriendStatus` codes.
inline constexpr int64_t kNotFriend = 0;
inline constexpr int64_t kRequestSent = 1;
inline constexpr int64_t kRequestReceived = 2;
inline constexpr int64_t kAreFriends = 3;
// `IgnoreStatus` codes.
inline constexpr int64_t kNotIgnored = 0;
inline constexpr int64_t kIgnored = 1;

struct ProfileRecord {
  int64_t userid = 0;
  // Whether the memory store held a row for the user (else the record holds the signed-in user's
  // own fields, or blanks).
  bool stored = false;
  std::string username, age, location, joinDate, profileMessage;
  int64_t sex = 0;
  std::string sexText = "Female";
  int64_t onlineStatus = 0, isIdle = 0, lastActivity = 0;
  std::string currentroom = "0";
  std::string profileimageid = "0";
  int64_t friendStatus = kNotFriend, ignoreStatus = kNotIgnored;
  // The number the Uploads segment shows; absent when the row holds none.
  std::optional<std::string> uploadCount;
};

// The viewed user's id from the parameter record: a whole JSON number or a text of digits.
std::optional<int64_t> profileUserId(const nlohmann::json& openedUserID);

// The record of `userid` from the memory store. Without a row: the signed-in user's own fields
// when `userid` is that user's (a conversation opens the screen from the own thumbnail), else a
// record with no name, offline, in no room and without a picture.
ProfileRecord readProfileRecord(Frame& frame, int64_t userid);

// Writes the record's `ignoreStatus` and then its `friendStatus` into the user's row.
void saveRelationState(Frame& frame, const ProfileRecord& record);
// Inserts a `friendsList` row for `userid` unless one is there.
void addFriendsListRow(Frame& frame, int64_t userid);
// Deletes every `friendsList` row of `userid`.
void removeFriendsListRows(Frame& frame, int64_t userid);

}  // namespace qv::app
