// The sign-in screen's welcome page over the live chat preview drawn from the stand-in's seeded
// public room (the poll's answer given here): avatars from the cache, a text, a picture, a voice
// clip and a video row, the fake entry bar, all under the dimming overlay.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>

#include "app/frame/image_test_support.h"
#include "app/signin/chat_preview.h"
#include "signin_fixture.h"
#include "support/harness.h"

namespace qv::app::test {
namespace {

TEST_F(SignInTest, WelcomePageOverTheLiveChatPreview) {
  QFile theme(QString(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json");
  ASSERT_TRUE(theme.open(QIODevice::ReadOnly));
  f().look.globalTheme = json::parse(theme.readAll().toStdString());
  qv::test::putInCache(h.directories(), "faceA_thumb.jpg", qv::test::jpegBytes(32, 32, QColor(220, 120, 60)));
  qv::test::putInCache(h.directories(), "faceB_thumb.jpg", qv::test::jpegBytes(32, 32, QColor(70, 150, 90)));
  qv::test::putInCache(h.directories(), "pic1_thumb.jpg", qv::test::jpegBytes(32, 32, QColor(90, 110, 200)));
  openLogin();
  auto row = [](int64_t id, const char* name, const char* face, const char* type, const char* text) {
    return json{{"serverid", id},      {"userid", id},    {"username", name},       {"profileimageid", face},
                {"messagetype", type}, {"message", text}, {"timestamp", 1700000000}};
  };
  json messages = {row(1, "alice", "faceA", "0", "Morning everyone!"),
                   row(2, "bob", "faceB", "0", "Anyone up for a game later?"),
                   row(3, "alice", "faceA", "1", "pic1"),
                   row(4, "bob", "faceB", "2", "aud1|3"),
                   row(5, "carol", "0", "3", "vid1|4"),
                   row(6, "alice", "faceA", "0", "Count me in & bring snacks <3")};
  int poll = h.http().findPending("api103_loginScreen");
  ASSERT_GE(poll, 0);
  ASSERT_TRUE(
      h.reply(poll, {{"status", 1}, {"datatype", "chatroomPoll"}, {"firstPoll", 1}, {"messages", messages}}));
  h.advance(1000);
  ASSERT_TRUE(scene().chatPreview()->list().isVisible());
  EXPECT_TRUE(
      qv::test::comparePng(h.app().render(), qv::test::goldenPath("signin/welcome_preview.png"), 8, 0.002));
}

}  // namespace
}  // namespace qv::app::test
