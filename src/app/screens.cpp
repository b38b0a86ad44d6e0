/*
 * Makes the app's scene classes known to a frame, with one registerScreen call for each class. The
 * calls name the classes as template arguments, so their headers are included here, while the
 * header of this function needs only a forward declaration of Frame. A scene has to be registered
 * before it can be opened by its name; adding one to the app takes its include and its line in the
 * list.
 */
#include "app/screens.h"

#include "app/chatrooms/main_scene.h"
#include "app/chatrooms/room_list_scene.h"
#include "app/frame/app_scene.h"
#include "app/frame/full_screen_image.h"
#include "app/frame/launch_scene.h"
#include "app/messaging/inbox_scene.h"
#include "app/messaging/message_thread_scene.h"
#include "app/people/profile_manager_scene.h"
#include "app/people/profile_view.h"
#include "app/people/upload_manager_scene.h"
#include "app/people/user_grid_scene.h"
#include "app/people/user_search_scene.h"
#include "app/signin/color_picker_scene.h"
#include "app/signin/color_settings_scene.h"
#include "app/signin/debug_settings_scene.h"
#include "app/signin/login_scene.h"
#include "app/signin/settings_scene.h"

namespace qv::app {

void registerScreens(Frame& frame) {
  // Each screen joins here, in the order of the folders.
  registerScreen<LaunchScene>(frame);
  registerScreen<FullScreenImageScene>(frame);
  registerScreen<LoginScene>(frame);
  registerScreen<SettingsScene>(frame);
  registerScreen<DebugSettingsScene>(frame);
  registerScreen<ColorSettingsScene>(frame);
  registerScreen<ColorPickerScene>(frame);
  registerScreen<MainScene>(frame);
  registerScreen<ChatroomListScene>(frame);
  registerScreen<InboxScene>(frame);
  registerScreen<MessageThreadScene>(frame);
  registerScreen<ProfileViewScene>(frame);
  registerScreen<UploadManagerScene>(frame);
  registerScreen<UserListScene>(frame);
  registerScreen<ProfileManagerScene>(frame);
  registerScreen<UserSearchScene>(frame);
}

}  // namespace qv::app
