#pragma once
// The Profile pane of `viewProfile`: in a vertical scroll view, top to bottom and 5 points apart,
// the square picture with the translucent bar over its lower edge (name, sex and age, the online
// block, "Instant Message" and "Join Chat Room"), the advertisement when one is ready, the
// location and join date, the profile message, the friend, ignore and report panels, and a blank
// strip. The controls act when the finger is lifted; all but "Report User" hand a touch that moves
// more than 5 points vertically to the scroll view.
#include <functional>
#include <memory>

#include "app/people/profile_online.h"
#include "app/people/profile_record.h"
#include "app/people/profile_relations.h"
#include "platform/display/display_object.h"

namespace qv {
class ScrollView;
}

namespace qv::app {

class Frame;

struct ProfilePaneActions {
  std::function<void()> picture, instantMessage, joinRoom, report, ad;
  std::function<void(const RelationButton&)> friendButton, ignoreButton;
};

// Names of the pane's parts.
inline constexpr const char* kProfilePicture = "profilePicture";
inline constexpr const char* kProfileInstantMessage = "Instant Message";
inline constexpr const char* kProfileJoinRoom = "Join Chat Room";
inline constexpr const char* kProfileJoinRoomCover = "joinChatRoomCover";
inline constexpr const char* kProfileAd = "profileAdvertisement";
inline constexpr const char* kProfileFriendPanel = "friendPanel";
inline constexpr const char* kProfileIgnorePanel = "ignorePanel";
inline constexpr const char* kProfileReportPanel = "reportPanel";

struct ProfilePane {
  std::shared_ptr<ScrollView> scroll;
  std::shared_ptr<Image> picture;
  std::shared_ptr<Text> onlineTitle, onlineText;
  GroupPtr instantMessage, joinRoom, ad;
  GroupPtr friendPanel, ignorePanel, reportPanel;
  float panelsTop = 0;
};

// Builds the pane in a scroll view from `top` to the screen's bottom at the screen's left edge.
// `displayAd` is asked once.
ProfilePane buildProfilePane(Frame& frame, const ProfileRecord& record, const OnlineState& online,
                             const ProfilePaneActions& actions, float top);
// Builds the friend and ignore panels again for the record's codes and lays the panels out again.
void rebuildRelationPanels(Frame& frame, ProfilePane& pane, const ProfileRecord& record,
                           const ProfilePaneActions& actions);

}  // namespace qv::app
