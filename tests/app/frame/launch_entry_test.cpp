// The launch screen's entry: who goes to the sign-in screen, the saved sign-in, the theme, the two
// databases (a second launch, an unreadable user file) and the screen's look.
#include <gtest/gtest.h>

#include "app/frame/launch_request.h"
#include "app/frame/launch_scene.h"
#include "launch_fixture.h"
#include "platform/system/files.h"

namespace qv::app::testing {
namespace {

// The cases share one fixture, so login's enter count is compared with the count taken just before
// each launch; fixed numbers would grow with every case.
TEST_F(LaunchScreenTest, WithoutAUsableSavedSignInTheStartGoesToLoginAndTouchesNothing) {
  struct Case {
    const char* what;
    std::optional<json> saved;  // nothing: no saved sign-in at all
  };
  // Six of the seven cases write a document, and each of those fails on its shape or its userid.
  // The userid ends up in the database's file name (user 8 gets 8_quorvine_v2.sqlite), so a text
  // such as "../7" would point outside the documents directory if it were taken.
  const Case cases[] = {
      {"none", std::nullopt},
      {"not an object", json::array({7})},
      {"no userid", json{{"token", "t"}}},
      {"a path as userid", json{{"userid", "../7"}, {"token", "t"}}},
      {"a userid with letters", json{{"userid", "7a"}, {"token", "t"}}},
      {"a negative userid", json{{"userid", -7}, {"token", "t"}}},
      {"a fractional userid", json{{"userid", 7.5}, {"token", "t"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.credentials().remove(kSavedSignInFile);
    if (c.saved) {
      ASSERT_TRUE(h.credentials().write(kSavedSignInFile, *c.saved).ok());
    }
    int logins = h.screen("login").enters;
    openLaunch();
    EXPECT_EQ(h.currentScreen(), "login");
    EXPECT_EQ(h.screen("login").enters, logins + 1);
    EXPECT_TRUE(h.screen("login").enterParams.is_null());
    EXPECT_EQ(h.http().count(), 0);
    EXPECT_FALSE(frame.store.globalDB.has_value());
    EXPECT_FALSE(frame.store.globalFileDB.has_value());
    EXPECT_FALSE(frame.session.globalUser.signedIn());
    // A database that was opened and closed again would leave its file behind even though both
    // handles are empty, so the directory is searched as well.
    for (const std::string& name : files::list(h.documentsPath("")))
      EXPECT_EQ(name.find(".sqlite"), std::string::npos) << name;
  }
}

// A usable sign-in is saved too, so only the option can be what sends the start to login. The
// option file is written before h.start() so that the start finds it.
TEST_F(LaunchScreenTest, AlwaysLaunchLoginScreenWinsUntilASignInHasSucceeded) {
  h.writeDocument("globalOptions_104.json", R"({"alwaysLaunchLoginScreen":1})");
  saveSignIn();
  h.start();
  EXPECT_EQ(h.currentScreen(), "login");
  EXPECT_EQ(h.http().count(), 0);
  EXPECT_FALSE(frame.store.globalDB.has_value());

  // The login form's success marks the option as honoured and opens launch again.
  frame.session.alwaysLaunchLoginScreenProcessed = 1;
  openLaunch({{"wasLogin", 1}});
  EXPECT_EQ(launchRequests().size(), 1u);
  EXPECT_EQ(frame.session.globalUser.userid, 7);
  EXPECT_EQ(frame.session.globalUser.token, "secret-token");
}

TEST_F(LaunchScreenTest, EveryEntryRemovesTheOtherScreensAndLoadsTheTheme) {
  h.addScreen("settings");
  h.scenes().loadScene("settings");
  h.scenes().loadScene("messagingInbox");
  // A plain string stands where the theme belongs. If the launch left it, looking up "mainScene"
  // in it below would throw, as nlohmann's operator[] takes a text key on an object or null and
  // not on a string.
  frame.look.globalTheme = "stale";
  saveSignIn();
  openLaunch();
  h.settle();
  EXPECT_FALSE(h.scenes().isLoaded("settings"));
  EXPECT_FALSE(h.scenes().isLoaded("messagingInbox"));
  EXPECT_EQ(h.screen("settings").destroys, 1);

  // The theme the readers rely on: colour (three numbers), size and weight of both fonts.
  const json& room = frame.look.globalTheme["mainScene"]["chatroom"];
  for (const char* font : {"usernameFont", "messageFont"}) {
    SCOPED_TRACE(font);
    const json& f = room[font];
    ASSERT_TRUE(f["color"].is_array());
    ASSERT_EQ(f["color"].size(), 3u);
    for (const json& c : f["color"]) EXPECT_TRUE(c.is_number() && c >= 0 && c <= 255);
    EXPECT_TRUE(f["size"].is_number());
    EXPECT_TRUE(f["weight"].is_string());
  }
}

TEST_F(LaunchScreenTest, TheScreenShowsConnectingAndItsLeftAreaIsNoButton) {
  h.addScreen("mainScene");
  saveSignIn();
  openLaunch();
  EXPECT_NE(h.app().findText("Connecting"), nullptr);
  auto* icon = dynamic_cast<Image*>(h.app().find("titlebarMenuLinesImage"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->file(), "assets/androidLinesWhite.png");
  EXPECT_FALSE(frame.screenSlots.globalBackKeyFunction);
  h.app().tap(frame.look.screen.left + 10, frame.look.statusBarScreenTop + 20);
  h.advance(400);
  EXPECT_EQ(h.currentScreen(), "launch") << "no back action";
}

TEST_F(LaunchScreenTest, ASecondLaunchWorksOnNewDatabases) {
  seedFile(7,
           "INSERT INTO privateMessagesInbox VALUES (41, 12, 0, 'hi', 0, 1041, 1);"
           "INSERT INTO privateMessages VALUES (NULL, 41, 12, 0, 'hi', 0, 1041, 1, 0, 0);");
  saveSignIn(7);
  openLaunch();
  ASSERT_TRUE(frame.store.globalDB.has_value());
  ASSERT_TRUE(frame.store.globalDB->exec("INSERT INTO privateMessages (serverid, userid) VALUES (99, 12)"));
  frame.store.messagesLoadedIntoMemory.add(12);

  // Sign-out and a sign-in as another user, in the same process.
  h.scenes().gotoScene("login");
  saveSignIn(8);
  openLaunch({{"wasLogin", 1}});
  EXPECT_TRUE(frame.store.messagesLoadedIntoMemory.partners().empty());
  EXPECT_TRUE(frame.store.globalFileDBPath.ends_with("/8_quorvine_v2.sqlite"))
      << frame.store.globalFileDBPath;
  auto count = [](LocalDatabase& db, const char* sql) {
    auto st = db.prepare(sql);
    auto q = st->query();
    EXPECT_TRUE(q.step().value());
    return q.json(0);
  };
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) FROM privateMessages"), 0)
      << "a new memory database";
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) FROM privateMessagesInbox"), 0)
      << "nothing of user 7";
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 0);

  // Back to user 7: the file's inbox comes into the new memory database again.
  h.scenes().gotoScene("login");
  saveSignIn(7);
  openLaunch({{"wasLogin", 1}});
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT COUNT(*) FROM privateMessages"), 0);
  EXPECT_EQ(count(*frame.store.globalDB, "SELECT userid FROM privateMessagesInbox"), 12);
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 41);
}

TEST_F(LaunchScreenTest, AUserFileThatIsNotADatabaseIsKeptAsideAndANewOneMade) {
  const std::string path = userDatabasePath(frame, 7).value();
  ASSERT_TRUE(files::write(path, std::string(4096, 'x')).ok());
  saveSignIn(7);
  openLaunch();

  std::vector<std::string> aside;
  // rfind with position 0 tests for a prefix. The dot after .sqlite keeps the live database,
  // 7_quorvine_v2.sqlite itself, out of the matches.
  for (const std::string& name : files::list(h.documentsPath("")))
    if (name.rfind("7_quorvine_v2.sqlite.", 0) == 0) aside.push_back(name);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(files::read(h.documentsPath(aside[0])).value(), std::string(4096, 'x')) << "kept as it was";
  ASSERT_TRUE(frame.store.globalFileDB.has_value());
  EXPECT_TRUE(frame.store.globalFileDB->exec("SELECT COUNT(*) FROM privateMessagesInbox"))
      << "the new file has the schema";
  EXPECT_EQ(launchRequests().size(), 1u) << "the launch goes on";

  // A second launch over yet another broken file keeps both.
  h.scenes().gotoScene("login");
  // Closes the first launch's connection before the file under it is overwritten.
  frame.store.globalFileDB.reset();
  ASSERT_TRUE(files::write(path, std::string(4096, 'y')).ok());
  openLaunch({{"wasLogin", 1}});
  // Two matches mean that the second broken file got a name of its own; reusing the first name
  // would leave one.
  int kept = 0;
  for (const std::string& name : files::list(h.documentsPath("")))
    kept += name.rfind("7_quorvine_v2.sqlite.", 0) == 0;
  EXPECT_EQ(kept, 2);
}

}  // namespace
}  // namespace qv::app::testing
