#include "app/frame/launch_scene.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/launch_request.h"
#include "app/frame/local_schema.h"
#include "app/frame/navigation.h"
#include "app/frame/options.h"
#include "app/frame/saved_login.h"
#include "platform/store/store_error.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kThemeFile = "assets/defaultTheme.json";

void loadTheme(Frame& frame) {
  std::string path = frame.platform.directories.pathFor(kThemeFile, BaseDir::Resources);
  std::optional<json> theme;
  if (auto text = files::read(path)) theme = parseJsonObject(*text);
  if (!theme) frame.platform.console("launch: the theme file is missing or not a JSON object");
  // Without a readable JSON object the theme becomes null, replacing whatever an earlier entry had
  // loaded.
  frame.look.globalTheme = theme ? std::move(*theme) : json();
}

// Opens the file, reading its header once, since SQLite opens lazily.
Result<Database> openAndProbe(const std::string& path) {
  auto db = Database::open(path);
  if (!db) return db;
  // Forces a file that is no database to fail here, where the caller can still move it aside, and
  // not at a later query.
  if (auto s = db->exec("PRAGMA schema_version;"); !s) return s.error();
  return db;
}

// A name beside `path` that no file has yet.
std::string asideName(Frame& frame, const std::string& path) {
  std::string base = path + ".unreadable-" + std::to_string(frame.platform.loop.clock().wallSeconds());
  std::string name = base;
  // At second 1000 the first choice ends in ".unreadable-1000"; if that exists, "-2" is added,
  // then "-3", until a name is free.
  for (int i = 2; files::exists(name); ++i) name = base + "-" + std::to_string(i);
  return name;
}

std::string fileNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Gives a sign-in only if it is an object whose `userid` can name a database file; a missing id is
// passed on as null. The token is not checked.
std::optional<json> readSavedSignIn(Frame& frame) {
  auto saved = frame.platform.credentials.read(kSavedSignInFile);
  if (!saved || !saved->is_object()) return std::nullopt;
  if (!userDatabaseFileName(saved->value("userid", json()))) return std::nullopt;
  return saved;
}

Status openUserDatabases(Frame& frame) {
  if (frame.store.globalDB) frame.store.globalDB->close();
  if (frame.store.globalFileDB) frame.store.globalFileDB->close();
  frame.store.globalDB.reset();
  frame.store.globalFileDB.reset();
  frame.store.messagesLoadedIntoMemory.clear();

  auto memory = Database::openInMemory();
  if (!memory) return memory.error();
  frame.store.useMemoryDatabase(std::move(*memory));

  auto path = userDatabasePath(frame, frame.session.globalUser.userid);
  if (!path) return Error{-1, "the user id names no database file"};
  frame.store.globalFileDBPath = *path;
  auto file = openAndProbe(*path);
  if (!file && store::isNotADatabase(file.error())) {
    // Keep the unreadable file for whoever wants to look at it, and start a new one.
    std::string aside = asideName(frame, *path);
    if (auto moved = files::moveTo(*path, aside); !moved) return moved.error();
    frame.platform.console("launch: " + fileNameOf(*path) + " is not a database; kept as " +
                           fileNameOf(aside) + ", starting a new one");
    file = openAndProbe(*path);
  }
  if (!file) return file.error();
  frame.store.globalFileDB.emplace(std::move(*file));
  return {};
}

LaunchScene::LaunchScene(Frame& frame) : AppScene(frame) {}

LaunchScene::~LaunchScene() = default;

void LaunchScene::create(const json&) {
  HeaderOptions o;
  o.title = "Connecting";
  StandardHeader header = buildStandardHeader(frame(), view(), std::move(o));
  // The left area is no button here, and shows the menu lines where the back arrow would be.
  showMenuLinesInBackArea(frame(), header);
}

void LaunchScene::enter(const json& params) {
  Frame& frame = this->frame();
  // An absent or different `launchScene` compares unequal, so the chat room list is the default.
  const bool inboxMode = LaunchParams::read(params).launchScene == kMessagingInboxScene;
  // Ends a request left from an earlier entry, together with its retry, before the scenes are
  // cleared.
  request_.reset();

  frame.platform.scenes.removeAll();
  loadTheme(frame);

  // While the processed mark is 0 the option wins over a saved sign-in; with any other value the
  // saved sign-in is tried as usual.
  if (optionOn(frame, "alwaysLaunchLoginScreen") && frame.session.alwaysLaunchLoginScreenProcessed == 0) {
    openDirectly(frame, kLoginScene);
    return;
  }

  auto saved = readSavedSignIn(frame);
  if (!saved) {
    openDirectly(frame, kLoginScene);
    return;
  }
  GlobalUser& user = frame.session.globalUser;
  user.userid = saved->value("userid", json());
  user.token = saved->value("token", json());
  user.username = saved->value("username", json());
  user.profileimageid = saved->value("profileimageid", json());

  if (auto s = openUserDatabases(frame); !s)
    frame.platform.console("launch: the user's databases did not open: " + s.error().message);
  if (auto s = createLocalSchema(frame); !s)
    frame.platform.console("launch: the local schema was not made: " + s.error().message);

  request_ = std::make_unique<LaunchRequest>(frame);
  request_->sendLaunchRequest(inboxMode ? kMessagingInboxScene : kChatroomListScene, 1);
}

}  // namespace qv::app
