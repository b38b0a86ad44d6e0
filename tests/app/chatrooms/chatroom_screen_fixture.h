#pragma once
// The main screen on the app harness, signed in with the store open and the default theme: it is
// opened, its join is answered with seeded users and messages, and the reload is let run.
#include <gtest/gtest.h>

#include <QFile>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/chatroom_fixture.h"
#include "app/chatrooms/main_scene.h"
#include "app/frame/app_scene.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "platform/store/database.h"
#include "support/app_harness.h"

namespace qv::app::testing {

struct ChatroomScreenFixture {
  test::AppHarness h;
  Frame& frame = h.frame();

  ChatroomScreenFixture() {
    h.signIn(7, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore({.userFileOnDisk = true}));
    QFile theme(QString(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json");
    EXPECT_TRUE(theme.open(QIODevice::ReadOnly));
    frame.look.globalTheme = nlohmann::json::parse(theme.readAll().toStdString());
    frame.session.launchRequestCompleted = 1;
    registerScreen<MainScene>(frame);
    for (const char* s : {"chatroomList", "viewProfile", "messageThread", "fullScreenImage"}) h.addScreen(s);
  }

  MainScene& screen() { return *dynamic_cast<MainScene*>(h.scenes().find(kMainScene)); }

  static nlohmann::json user(int64_t id, const std::string& name, const std::string& image) {
    return roomUser(id, name, image);
  }
  static nlohmann::json message(int64_t serverid, int64_t userid, int type, const std::string& text) {
    return {{"serverid", serverid},
            {"userid", userid},
            {"messagetype", std::to_string(type)},
            {"message", text},
            {"timestamp", 1000 + serverid}};
  }

  // Opens the screen and answers its join of "General Chat" with the given users and messages.
  void openWith(const nlohmann::json& users, const nlohmann::json& messages, int64_t lastID) {
    sceneOpen(frame, kMainScene, {{"wasLogin", 0}, {"skipSync", 1}});
    h.advance(1000);
    int join = h.findRequest("joinChatroom");
    ASSERT_GE(join, 0);
    h.reply(join,
            {{"status", 1},
             {"datatype", "joinChatroom"},
             {"data", {{"lastChatroomID", lastID}, {"userData", users}, {"chatroomMessages", messages}}}});
    h.advance(200);
  }
};

}  // namespace qv::app::testing
