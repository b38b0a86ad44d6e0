/*
 * Decides who may see an upload from its privacy value and from where its id has been used. Both
 * public functions share one helper for what everyone sees, so they cannot disagree on it.
 */
#include "service/media_access.h"

namespace qv::service {

namespace {
constexpr int64_t kPublic = 1;
constexpr int64_t kFriends = 2;

bool shownToEveryone(Database& db, const MediaInfo& media) {
  // A room message counts only if the owner sent it and it is the id alone or the id followed by
  // "|". Comparing one character more than the id keeps "ab" from matching "abc".
  return media.privacy == kPublic || db.scalar(0, R"sql(
    SELECT EXISTS (SELECT 1 FROM users WHERE profile_image = ?1)
        OR EXISTS (SELECT 1 FROM room_messages WHERE user_id = ?2 AND type IN (1, 2, 3)
                   AND (message = ?1 OR substr(message, 1, length(?1) + 1) = ?1 || '|')))sql",
                                               media.accessId, media.owner) != 0;
}
}  // namespace

bool mayView(Database& db, int64_t viewer, const MediaInfo& media) {
  if (media.owner == viewer || shownToEveryone(db, media)) return true;
  // A private message counts in either direction between the two, but friendship is read from the
  // owner's row alone.
  return db.scalar(0, R"sql(
    SELECT EXISTS (SELECT 1 FROM private_messages WHERE message = ?1 AND type IN (1, 3, 4)
                   AND ((sender = ?2 AND recipient = ?3) OR (sender = ?3 AND recipient = ?2)))
        OR (?4 = ?5 AND EXISTS (SELECT 1 FROM relations WHERE user_id = ?2 AND other_id = ?3
                                AND friend_status = 3)))sql",
                   media.accessId, media.owner, viewer, media.privacy, kFriends) != 0;
}

bool isPublicPicture(Database& db, const MediaInfo& media) {
  return media.type == 1 && shownToEveryone(db, media);
}

}  // namespace qv::service
