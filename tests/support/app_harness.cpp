#include "support/app_harness.h"

#include <QTemporaryDir>

#include "app/frame/local_schema.h"
#include "app/frame/startup.h"
#include "platform/system/codecs.h"
#include "platform/system/console.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv::test {

using nlohmann::json;

namespace {

// Holds no state of its own: everything goes into the record it was given, so several instances
// made under one name add to the same counts.
class RecordingScene final : public Scene {
 public:
  explicit RecordingScene(ScreenRecord& r) : r_(r) {}
  void create(const json& p) override {
    r_.calls.push_back("create");
    ++r_.creates;
    r_.createParams = p;
  }
  void willEnter(const json&) override { r_.calls.push_back("willEnter"); }
  void enter(const json& p) override {
    r_.calls.push_back("enter");
    ++r_.enters;
    r_.enterParams = p;
  }
  void exit(const std::string&) override {
    r_.calls.push_back("exit");
    ++r_.exits;
  }
  void didExit(const std::string&) override { r_.calls.push_back("didExit"); }
  void destroy() override {
    r_.calls.push_back("destroy");
    ++r_.destroys;
  }

 private:
  ScreenRecord& r_;
};

}  // namespace

AppHarness::AppHarness(const DeviceProfile& profile) : AppHarness(http_, kService, profile) {}

// The order in the body matters. Device and credentials take paths under the temporary root, and
// the platform's list dereferences the pointers set above it, so each must exist by then. That
// list is matched by position.
AppHarness::AppHarness(HttpClient& network, const std::string& serviceBase, const DeviceProfile& profile)
    : app_(profile),
      native_(std::make_unique<NativeUI>(app_.stage(), app_.loop(), profile.keyboardHeight)),
      dir_(std::make_unique<QTemporaryDir>()) {
  const std::string root = dir_->path().toStdString();
  // All three lie under one QTemporaryDir, which deletes its tree when destroyed. Its member is
  // declared before the device, credentials, platform and frame, so those are gone by then.
  dirs_.setDocuments(root + "/documents");
  dirs_.setCaches(root + "/caches");
  dirs_.setTemporary(root + "/tmp");
  settings_.serviceBase = serviceBase;
  settings_.adHost = kAdHost;
  settings_.deviceProfile = profile.deviceKind;
  device_ = std::make_unique<Device>(profile, root + "/documents/deviceId.txt");
  credentials_ = std::make_unique<CredentialsStore>(root + "/documents/credentials");
  media_ = std::make_unique<ScriptedMedia>(app_.loop());
  platform_.reset(new app::Platform{app_.host(),
                                    app_.loop(),
                                    app_.stage(),
                                    app_.transitions(),
                                    app_.scenes(),
                                    *native_,
                                    network,
                                    settings_,
                                    *device_,
                                    *credentials_,
                                    dirs_,
                                    notifications_,
                                    sound_,
                                    vibrator_,
                                    app_.host().webViews(),
                                    [](const std::string& line) { consoleLine(line); },
                                    media_->clips,
                                    media_->video,
                                    media_->recorders,
                                    media_->camera,
                                    media_->photos});
  frame_ = std::make_unique<app::Frame>(*platform_);
}

AppHarness::~AppHarness() {
  // Screens are built on the frame, so they go first: an empty screen takes the stage, then every
  // other screen is removed (and destroyed on the next turn).
  auto& scenes = app_.scenes();
  scenes.registerScene("__teardown", [] { return std::make_unique<Scene>(); });
  scenes.gotoScene("__teardown");
  // The switch has to finish before the removal below, so that no tested screen is still the
  // current one.
  app_.settle();
  scenes.removeAll();
  app_.settle();
  frame_.reset();
}

// The old frame is destroyed before the new one is built; a plain assignment would have both alive
// for a moment. References taken from frame() earlier are dead after this and must be fetched
// again.
void AppHarness::restartFrame() {
  frame_.reset();
  frame_ = std::make_unique<app::Frame>(*platform_);
}

void AppHarness::start() {
  app::startApp(*frame_);
}

std::string AppHarness::documentsPath(const std::string& name) const {
  return platform_->directories.pathFor(name, BaseDir::Documents);
}

std::string AppHarness::cachesPath(const std::string& name) const {
  return platform_->directories.pathFor(name, BaseDir::Caches);
}

void AppHarness::writeDocument(const std::string& name, const std::string& text) const {
  auto st = files::write(documentsPath(name), text);
  // A failed write marks the test as failed but does not stop it.
  EXPECT_TRUE(st.ok()) << st.error().message;
}

std::optional<json> AppHarness::readDocumentJson(const std::string& name) const {
  return readJsonFile(documentsPath(name));
}

// Fills in the session in memory only: no request is sent and nothing is written to the
// credentials store here.
void AppHarness::signIn(json userid, std::string token, std::string username, std::string profileimageid) {
  auto& u = frame_->session.globalUser;
  u.userid = std::move(userid);
  u.token = std::move(token);
  u.username = std::move(username);
  u.profileimageid = std::move(profileimageid);
}

Status AppHarness::openStore(StoreSetUp setUp) {
  app::Frame& f = *frame_;
  f.store.globalDB.emplace(Database::openInMemory().value());
  if (setUp.userFileOnDisk)
    f.store.globalFileDB.emplace(
        Database::open(app::userDatabasePath(f, f.session.globalUser.userid).value()).value());
  else
    f.store.globalFileDB.emplace(Database::openInMemory().value());
  Status schema = app::createLocalSchema(f);
  if (setUp.launched) f.session.launchRequestCompleted = 1;
  return schema;
}

void AppHarness::addScreen(const std::string& name) {
  // A std::map never moves its elements, so this pointer stays good as more screens are added.
  // Adding the same name again keeps the earlier counts.
  ScreenRecord* r = &records_[name];
  app_.scenes().registerScene(name, [r] { return std::make_unique<RecordingScene>(*r); });
}

std::string AppHarness::currentScreen() {
  return app_.scenes().currentSceneName();
}

// For example, "requestParameters=e30=" carries the Base64 of "{}". A body shorter than the prefix
// simply fails the comparison, and the second substr runs only once the prefix has matched, so its
// start is within the body.
std::optional<json> AppHarness::decodeEnvelope(std::string_view body) {
  constexpr std::string_view kPrefix = "requestParameters=";
  if (body.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  auto bytes = base64Decode(body.substr(kPrefix.size()));
  if (!bytes) return std::nullopt;
  return parseJsonObject(*bytes);
}

json AppHarness::requestJson(int i) const {
  auto decoded = decodeEnvelope(http_.request(i).body);
  EXPECT_TRUE(decoded.has_value()) << "request " << i << " is not an envelope";
  return decoded ? *decoded : json();
}

// Searches from the newest request back: if requests 0 and 2 match, the result is 2. Bodies that
// are not envelopes are passed over without a test failure, unlike in requestJson. A missing
// subaction reads as null, which equals no string.
int AppHarness::findRequest(const std::string& subaction) const {
  for (int i = http_.count() - 1; i >= 0; --i) {
    auto d = decodeEnvelope(http_.request(i).body);
    if (d && d->value("subaction", json()) == subaction) return i;
  }
  return -1;
}

int AppHarness::countRequests(const std::string& subaction) const {
  int n = 0;
  for (int i = 0; i < http_.count(); ++i) {
    auto d = decodeEnvelope(http_.request(i).body);
    if (d && d->value("subaction", json()) == subaction) ++n;
  }
  return n;
}

bool AppHarness::reply(int i, const json& body, int status) {
  return http_.respond(i, status, toJsonText(body));
}

}  // namespace qv::test
