/*
 * Checks how two JSON documents become values in the frame: the global options and the keyboard
 * height. An options file that is missing or holds no object yields the defaults, which are also
 * written to disk, while a usable object is taken with its known keys and the file is left alone.
 * Changes made in memory reach the disk through saveGlobalOptions, and optionOn answers from
 * memory.
 */
#include "app/frame/options.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "platform/system/files.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;
using test::AppHarness;

TEST(OptionsTest, FirstStartWritesExactlyTheFiveDefaults) {
  AppHarness h;
  readGlobalOptions(h.frame());
  // The whole object is compared, so a surplus key fails as surely as a missing one.
  json expected = {{"alwaysLaunchLoginScreen", 0},
                   {"saveUsernameAndPassword", 1},
                   {"appNotificationSound", 0},
                   {"appNotificationVibrate", 1},
                   {"debugClearMemoryOnUploadSelection", 0}};
  EXPECT_EQ(h.frame().options.globalOptions, expected);
  EXPECT_EQ(h.readDocumentJson("globalOptions_104.json"), expected);
}

TEST(OptionsTest, KeysOfTheFileAreTakenAsTheyStand) {
  AppHarness h;
  // No alwaysLaunchLoginScreen, no appNotificationVibrate; a text "1"; a key of someone else.
  h.writeDocument(
      "globalOptions_104.json",
      R"({"saveUsernameAndPassword":0,"appNotificationSound":"1","debugClearMemoryOnUploadSelection":1,)"
      R"("somethingElse":1})");
  readGlobalOptions(h.frame());
  const json& o = h.frame().options.globalOptions;
  // Gaps are not filled from the defaults: appNotificationVibrate defaults to 1, but here it is
  // absent and so reads as off.
  EXPECT_EQ(o, (json{{"saveUsernameAndPassword", 0},
                     {"appNotificationSound", "1"},
                     {"debugClearMemoryOnUploadSelection", 1}}));
  EXPECT_FALSE(optionOn(h.frame(), "alwaysLaunchLoginScreen"));
  EXPECT_FALSE(optionOn(h.frame(), "appNotificationVibrate"));
  EXPECT_FALSE(optionOn(h.frame(), "appNotificationSound")) << "only the number 1 means on";
  EXPECT_TRUE(optionOn(h.frame(), "debugClearMemoryOnUploadSelection"));
  // Reading leaves the file as it was.
  EXPECT_TRUE(h.readDocumentJson("globalOptions_104.json")->contains("somethingElse"));
}

TEST(OptionsTest, AFileThatIsNoJsonObjectCountsAsMissing) {
  // Covers an empty file, plain text, valid JSON of the wrong kind (array and number) and an
  // object cut off before its brace.
  for (const char* content : {"", "not json", "[1,2]", "17", "{\"alwaysLaunchLoginScreen\":1"}) {
    AppHarness h;
    h.writeDocument("globalOptions_104.json", content);
    readGlobalOptions(h.frame());
    EXPECT_EQ(h.frame().options.globalOptions, defaultGlobalOptions()) << content;
    EXPECT_EQ(h.readDocumentJson("globalOptions_104.json"), defaultGlobalOptions()) << content;
  }
}

TEST(OptionsTest, SavedOptionsSurviveARestart) {
  AppHarness h;
  readGlobalOptions(h.frame());
  // The default is 0, so after the restart a 1 can come only from the saved file.
  h.frame().options.globalOptions["appNotificationSound"] = 1;
  saveGlobalOptions(h.frame());
  h.restartFrame();
  readGlobalOptions(h.frame());
  EXPECT_TRUE(optionOn(h.frame(), "appNotificationSound"));
}

TEST(OptionsTest, AnUnwritableFileLeavesTheOptionsInForce) {
  AppHarness h;
  // A directory where the file should be: it cannot be read, nor replaced.
  ASSERT_TRUE(files::makeDirectory(h.documentsPath("globalOptions_104.json")));
  readGlobalOptions(h.frame());
  EXPECT_EQ(h.frame().options.globalOptions, defaultGlobalOptions());
  h.frame().options.globalOptions["alwaysLaunchLoginScreen"] = 1;
  // The write fails here, and the changed value must stay in memory rather than fall back to the
  // default 0.
  saveGlobalOptions(h.frame());
  EXPECT_TRUE(optionOn(h.frame(), "alwaysLaunchLoginScreen"));
}

// A height counts only as a JSON number of plausible size: 250 and 321.5 are taken, 10 and 600 are
// not, and the text "250" is refused although its digits would fit.
TEST(OptionsTest, KeyboardHeight) {
  struct Case {
    const char* content;  // null: no file
    std::optional<double> expected;
  } cases[] = {
      {nullptr, std::nullopt},
      {R"({"keyboardHeight":321.5})", 321.5},
      {R"({"keyboardHeight":250})", 250},
      {R"({"keyboardHeight":"250"})", std::nullopt},
      {R"({"other":1})", std::nullopt},
      // Lines that would keep a bar out of sight count as none.
      {R"({"keyboardHeight":600})", std::nullopt},
      {R"({"keyboardHeight":10})", std::nullopt},
      {"broken", std::nullopt},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps a file written by an earlier one from being read in a
    // later one.
    AppHarness h;
    h.frame().keyboard.keyboardHeight = 99;  // a value of an earlier read goes when the file does
    if (c.content) h.writeDocument("keyboardHeight.json", c.content);
    readKeyboardHeight(h.frame());
    EXPECT_EQ(h.frame().keyboard.keyboardHeight, c.expected) << (c.content ? c.content : "(no file)");
  }
}

}  // namespace
}  // namespace qv::app
