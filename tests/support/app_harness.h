#pragma once
// The app under test: the headless app (manual clock, stage, screens), the scripted HttpClient,
// fresh documents / caches / credentials directories, a notification source, and a fresh Frame
// built on them. Helpers decode request envelopes, answer requests with JSON, sign a user in, and
// register small recording screens.
//
//   qv::test::AppHarness h;
//   h.addScreen("settings");
//   qv::app::sceneOpen(h.frame(), "settings");
//   h.advance(200);
//   EXPECT_EQ(h.screen("settings").enters, 1);
//   qv::app::sendDataRequest(h.frame(), {{"subaction", "markAllMessagesRead"}});
//   EXPECT_EQ(h.requestJson(0)["subaction"], "markAllMessagesRead");
//   h.reply(0, {{"status", 1}});
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/platform.h"
#include "platform/system/result.h"
#include "support/fake_http_client.h"
#include "support/harness.h"
#include "support/recording_alerts.h"
#include "support/scripted_media.h"

class QTemporaryDir;

namespace qv::test {

// What a recording screen saw: each handler call as "create", "willEnter", "enter", "exit",
// "didExit", "destroy", and the parameters of its latest create / enter.
struct ScreenRecord {
  std::vector<std::string> calls;
  int creates = 0, enters = 0, exits = 0, destroys = 0;
  nlohmann::json createParams, enterParams;
};

// How openStore() sets the store up.
struct StoreSetUp {
  // The user's file at the signed-in user's path in the documents directory, not in memory.
  bool userFileOnDisk = false;
  // The launch request counts as completed (what the poll and the screens' loads wait for).
  bool launched = false;
};

class AppHarness {
 public:
  // The service address the frame's endpoints are built on.
  static constexpr const char* kService = "https://service.test";
  // The ad network's host (the scripted client answers it like any other).
  static constexpr const char* kAdHost = "https://ads.test";

  explicit AppHarness(const DeviceProfile& profile = DeviceProfile{});
  // The same app on another HttpClient and service address: the real client against the stand-in
  // service, for end-to-end tests (http() then sees nothing).
  AppHarness(HttpClient& network, const std::string& serviceBase,
             const DeviceProfile& profile = DeviceProfile{});
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  app::Frame& frame() { return *frame_; }
  app::Platform& platform() { return *platform_; }
  HeadlessApp& app() { return app_; }
  FakeHttpClient& http() { return http_; }
  NotificationSource& notifications() { return notifications_; }
  CredentialsStore& credentials() { return *credentials_; }
  NativeUI& native() { return *native_; }
  // The scripted web views the app's views are made by (make a page navigate or finish loading).
  ScriptedWebViews& webViews() { return app_.host().scriptedWebViews(); }
  // What the app played and how often it vibrated.
  RecordingSound& sound() { return sound_; }
  RecordingVibrator& vibrator() { return vibrator_; }
  // The test's own documents, caches and temporary directories (resources: the installed assets).
  Directories& directories() { return dirs_; }
  // The scripted clips, video player, recorders, camera and photo library the app is given.
  ScriptedMedia& media() { return *media_; }
  SceneManager& scenes() { return app_.scenes(); }

  // Throws the frame away and builds a fresh one on the same platform (a "new process" on the
  // same files).
  void restartFrame();
  // Runs the start-up sequence on the frame (options, listeners, keyboard height, opens launch).
  void start();

  void advance(int64_t ms) { app_.advance(ms); }
  void settle() { app_.settle(); }

  // Files of the test's own directories.
  std::string documentsPath(const std::string& name) const;
  std::string cachesPath(const std::string& name) const;
  // Writes text into a documents file.
  void writeDocument(const std::string& name, const std::string& text) const;
  // A documents file as JSON, or nothing when it is missing or not JSON.
  std::optional<nlohmann::json> readDocumentJson(const std::string& name) const;

  // Sets the signed-in user as the saved sign-in would.
  void signIn(nlohmann::json userid = 7, std::string token = "secret-token", std::string username = "tester",
              std::string profileimageid = "0");

  // Opens the store as the launch leaves it: the memory database and the user's file, both local
  // databases of the frame, with the schema made in each (see StoreSetUp). The schema's status.
  Status openStore(StoreSetUp setUp = {});

  // Registers a recording screen under `name` (replacing an earlier one of that name).
  void addScreen(const std::string& name);
  // The record of a screen added with addScreen (it survives the screen's removal).
  ScreenRecord& screen(const std::string& name) { return records_[name]; }
  std::string currentScreen();

  // The JSON an envelope body carries, or nothing when the body is not "requestParameters=" +
  // Base64 of one JSON object.
  static std::optional<nlohmann::json> decodeEnvelope(std::string_view body);
  // The decoded envelope of request `i` (a test failure and null when it is not one).
  nlohmann::json requestJson(int i) const;
  // The newest request whose envelope has `subaction`, or -1.
  int findRequest(const std::string& subaction) const;
  // How many requests carry `subaction`.
  int countRequests(const std::string& subaction) const;
  // Answers request `i` with `body` as JSON text.
  bool reply(int i, const nlohmann::json& body, int status = 200);

 private:
  std::map<std::string, ScreenRecord> records_;  // outlives the screens that write into it
  HeadlessApp app_;
  FakeHttpClient http_;
  NotificationSource notifications_;
  RecordingSound sound_;
  RecordingVibrator vibrator_;
  std::unique_ptr<NativeUI> native_;
  std::unique_ptr<QTemporaryDir> dir_;
  Settings settings_;
  Directories dirs_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<CredentialsStore> credentials_;
  std::unique_ptr<ScriptedMedia> media_;
  std::unique_ptr<app::Platform> platform_;
  std::unique_ptr<app::Frame> frame_;
};

}  // namespace qv::test
