/*
 * Maps a relation code to a complete panel description, with no state of its own. Each button
 * carries the code that follows it, so a caller moves from one panel to the next by storing
 * newCode in the record and asking again.
 */
#include "app/people/profile_relations.h"

#include "app/people/profile_record.h"

namespace qv::app {

namespace {

constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kOrange = rgb(255, 128, 0);
constexpr Color kGreen = rgb(16, 171, 16);
constexpr Color kRed = rgb(255, 25, 25);

constexpr const char* kFriendField = "friendUser";
constexpr const char* kBlockField = "blockedUser";

}  // namespace

// Following newCode: from 0, sending a request gives 1, whose only button cancels back to 0; from
// 2, accepting gives 3 and declining gives 0.
RelationPanel friendPanel(int64_t friendStatus) {
  switch (friendStatus) {
    case kRequestSent:
      // Cancelling leaves friendsList at None, because sending the request inserted no row; only
      // accepting inserts one and only removing a friend deletes.
      return {"Friend Request Pending",
              kOrange,
              "No response to your friend request yet.",
              {{"Cancel Friend Request", "users_delete.png", "removeFriend", kFriendField, kNotFriend}}};
    case kRequestReceived:
      return {"Received Friend Request",
              kOrange,
              "You can accept or decline.",
              {{"Accept Request", "users_accept.png", "addFriend", kFriendField, kAreFriends,
                FriendsListChange::Insert},
               {"Decline Request", "users_delete.png", "removeFriend", kFriendField, kNotFriend}}};
    case kAreFriends:
      return {"Friend",
              kGreen,
              "You are friends with this user.",
              {{"Remove Friend", "users_delete.png", "removeFriend", kFriendField, kNotFriend,
                FriendsListChange::Delete}}};
    default:
      return {"Not a Friend",
              kBlack,
              "Send the user a friend request.",
              {{"Send Friend Request", "users_add.png", "addFriend", kFriendField, kRequestSent}}};
  }
}

RelationPanel ignorePanel(int64_t ignoreStatus) {
  if (ignoreStatus == kNotIgnored)
    return {"Not Ignored",
            kBlack,
            "Ignoring a user will block all private messages and chat room messages they send.",
            {{"Ignore User", "speaker_delete.png", "addUserBlock", kBlockField, kIgnored}}};
  // Neither ignore button touches the friendsList rows.
  return {"User Ignored",
          kRed,
          "Remove the ignore to allow the user to communicate with you again.",
          {{"Remove Ignore", "speaker_accept.png", "removeUserBlock", kBlockField, kNotIgnored}}};
}

}  // namespace qv::app
