#pragma once
// What the profile's friend and ignore panels show for each code, and what their buttons do: the
// request they send, the code they set and the change to the user's `friendsList` rows. A friend
// code outside 0 to 3 shows the panel of "Not a Friend"; an ignore code other than 0 shows the
// panel of "User Ignored" (its button sends `removeUserBlock` for any code but 0).
#include <cstdint>
#include <vector>

#include "platform/display/types.h"

namespace qv::app {

enum class FriendsListChange { None, Insert, Delete };

// Which of the two panels a button stands on.
enum class RelationKind { Friend, Ignore };

struct RelationButton {
  const char* label;
  const char* icon;       // under assets/
  const char* subaction;  // the request sent
  const char* field;      // its field, set to the viewed user's id
  int64_t newCode;
  FriendsListChange friendsList = FriendsListChange::None;
};

struct RelationPanel {
  const char* title;
  Color titleColor;
  const char* text;
  // Right to left: the first stands at the panel's lower right.
  std::vector<RelationButton> buttons;
};

RelationPanel friendPanel(int64_t friendStatus);
RelationPanel ignorePanel(int64_t ignoreStatus);

}  // namespace qv::app
