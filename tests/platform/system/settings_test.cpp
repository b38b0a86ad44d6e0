#include "platform/system/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/system/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

struct SettingsTest : ::testing::Test {
  test::TempDir dir;
  // Replaces the process environment for QV_ lookups. Entries stay for later load() calls in the
  // same test, so a test can add to them step by step.
  std::map<std::string, std::string> env;
  Result<Settings> load(std::vector<std::string> args, std::string file = {}) {
    SettingsSources s;
    s.args = std::move(args);
    s.file = std::move(file);
    // A variable that is not in the map is reported as unset, which is different from set but
    // empty.
    s.env = [this](const std::string& k) -> std::optional<std::string> {
      auto it = env.find(k);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    return loadSettings(s);
  }
};

TEST_F(SettingsTest, FileThenEnvironmentThenFlags) {
  std::string file = dir.file("settings.json");
  ASSERT_TRUE(files::write(file, R"({"service":"https://file.example","adHost":"ads.example",
      "packageId":"com.example.file","deviceProfile":"ios","windowScale":2,"cachesDir":"/f/caches"})")
                  .ok());
  env["QV_SETTINGS_FILE"] = file;
  auto s = load({});
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_EQ(s->serviceBase, "https://file.example");
  EXPECT_EQ(s->adHost, "https://ads.example");
  EXPECT_EQ(s->deviceProfile, "ios");
  EXPECT_EQ(s->windowScale, 2.0);
  EXPECT_FALSE(s->keyboardHeight) << "the device profile's own when not set";

  env["QV_SERVICE"] = "https://env.example/";
  env["QV_WINDOW_SCALE"] = "1.5";
  env["QV_CACHES_DIR"] = "/e/caches";
  env["QV_KEYBOARD_HEIGHT"] = "216";
  env["QV_AUDIO_SOURCE"] = "test";
  // The window scale is now 2 in the file, 1.5 in the environment and 3 as a flag, so 3 wins,
  // while cachesDir has no flag and stays at the environment's value. Both "--name value" and
  // "--name=value" are used.
  s = load({"--service", "http://127.0.0.1:8080", "--headless", "--window-scale=3", "--snapshot", "x.png"});
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_EQ(s->serviceBase, "http://127.0.0.1:8080");
  EXPECT_EQ(s->windowScale, 3.0);
  EXPECT_EQ(s->keyboardHeight, 216.0);
  EXPECT_EQ(s->cachesDir, "/e/caches");
  EXPECT_EQ(s->packageId, "com.example.file");
  EXPECT_EQ(s->audioSource, "test");
  EXPECT_EQ(s->cameraSource, "device");
  EXPECT_EQ(s->developerScreen, "");
  EXPECT_EQ(load({"--developer-screen", "colorSettings"})->developerScreen, "colorSettings");
  // Flags of others pass through in order.
  EXPECT_EQ(s->rest, (std::vector<std::string>{"--headless", "--snapshot", "x.png"}));
  // Without flags the environment's service shows through again, still ahead of the file's.
  s = load({});
  EXPECT_EQ(s->serviceBase, "https://env.example");  // without its trailing "/"
}

TEST_F(SettingsTest, NoBuiltInServiceAndAMissingDefaultFileIsFine) {
  // The default file lives under the XDG config home, here an empty directory.
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  auto s = load({}, "");
  // Restored before the first ASSERT, which could otherwise leave the test early with the variable
  // changed.
  if (old)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_EQ(s->serviceBase, "");
  EXPECT_EQ(s->deviceProfile, "android");
  // A file that was named must be there and be a JSON object.
  EXPECT_FALSE(load({"--settings", dir.file("none.json")}).ok());
  ASSERT_TRUE(files::write(dir.file("bad.json"), "[1]").ok());
  EXPECT_FALSE(load({}, dir.file("bad.json")).ok());
}

TEST_F(SettingsTest, RequestTimeOutAndSizeLimitsHaveDefaultsAndCanBeSet) {
  auto s = load({});
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s->httpLimits.stallTimeoutMs, 30000);
  EXPECT_EQ(s->httpLimits.maxReplyBytes, 8 << 20);
  EXPECT_EQ(s->httpLimits.maxDownloadBytes, 25 << 20);
  env["QV_MAX_REPLY_BYTES"] = "1000000";
  s = load({"--request-timeout", "2.5", "--max-download-bytes=50000000"});
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_EQ(s->httpLimits.stallTimeoutMs, 2500);
  EXPECT_EQ(s->httpLimits.maxReplyBytes, 1000000);
  EXPECT_EQ(s->httpLimits.maxDownloadBytes, 50000000);
  EXPECT_EQ(load({})->httpLimits.deadlineMs, 60000);
  EXPECT_EQ(load({"--request-deadline", "90"})->httpLimits.deadlineMs, 90000);
  // Never below the stall time-out.
  EXPECT_EQ(load({"--request-deadline", "5", "--request-timeout", "20"})->httpLimits.deadlineMs, 20000);
}

TEST_F(SettingsTest, InvalidValuesAreRefusedWithTheSettingsName) {
  const std::vector<std::string> bad[] = {
      {"--service", "http://chat.example.com"},  // plain http off loopback
      {"--service", "ftp://127.0.0.1"},
      {"--service", "https://user:pw@host"},
      {"--ad-host", "http://10.0.0.1"},
      {"--device-profile", "blackberry"},
      {"--window-scale", "0"},
      {"--window-scale", "2x"},
      {"--keyboard-height", "0"},
      {"--keyboard-height", "tall"},
      {"--request-timeout", "0"},
      {"--request-deadline", "0"},
      {"--request-deadline", "soon"},
      {"--max-reply-bytes", "1000"},
      {"--max-download-bytes", "2.5e7x"},
      {"--audio-source", "microphone"},
      {"--camera-source", "webcam"},
      {"--service"},  // no value
  };
  for (const auto& args : bad) {
    auto s = load(args);
    EXPECT_FALSE(s.ok()) << args[0];
  }
  auto s = load({"--service", "http://chat.example.com"});
  EXPECT_NE(s.error().message.find("service"), std::string::npos);
}

}  // namespace
}  // namespace qv
