#pragma once
// The screen `launch`: first at every process start and after every sign-in. It restores the user
// of the saved sign-in ("userData.json" in the credentials store), opens the user's database file
// and a new memory database, and runs the launch request (launch_request.h); without a saved
// sign-in, or while the option `alwaysLaunchLoginScreen` asks for it, it hands over to `login`.
// It shows the header titled "Connecting" over an empty content area, has no controls and sets no
// back action.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/screens/launch_params.h"
#include "platform/system/result.h"

namespace qv::app {

class LaunchRequest;

// The saved sign-in when there is one that can restore a user: a JSON object whose `userid` is a
// plain number (it names the user's database file). Anything else counts as no saved sign-in.
std::optional<nlohmann::json> readSavedSignIn(Frame& frame);

// Closes the databases of an earlier launch, then opens the signed-in user's database file as
// `globalFileDB` (a file that SQLite cannot read as a database is moved aside under a new name and
// a new file made) and a new, empty memory database as `globalDB`, and empties
// `messagesLoadedIntoMemory`.
Status openUserDatabases(Frame& frame);

class LaunchScene final : public AppScene {
 public:
  static constexpr const char* kName = kLaunchScene;

  explicit LaunchScene(Frame& frame);
  ~LaunchScene() override;

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;

  // The launch request of the latest entry that restored a user (null before one).
  LaunchRequest* launchRequest() const { return request_.get(); }

 private:
  std::unique_ptr<LaunchRequest> request_;
};

}  // namespace qv::app
