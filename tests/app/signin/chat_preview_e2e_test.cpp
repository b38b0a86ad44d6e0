// The live chat preview against the stand-in service: a first start shows the sign-in screen with
// the public room's seeded messages polled from the sign-in endpoint without credentials, and a
// message another client posts appears within a poll period.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "app/chatrooms/live_room.h"
#include "app/frame/constants.h"
#include "app/signin/chat_preview.h"
#include "app/signin/login_scene.h"

namespace qv::app {
namespace {

bool previewHolds(const ChatPreview& preview, const std::string& text) {
  const auto& rows = preview.rows();
  return std::any_of(rows.begin(), rows.end(), [&](const ChatPreview::Row& r) { return r.message == text; });
}

TEST(ChatPreviewEndToEndTest, AFirstStartShowsThePublicRoomAndANewPostArrives) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  QTemporaryDir dirA;
  test::LiveClient visitor(dirA.path().toStdString(), service.baseAddress());
  visitor.host().start();
  startApp(visitor.frame());
  LoginScene* login = nullptr;
  ASSERT_TRUE(test::spinUntil(
      [&] {
        login = dynamic_cast<LoginScene*>(visitor.scenes().find(kLoginScene));
        return visitor.currentScreen() == kLoginScene && login;
      },
      test::kServiceWaitMs));
  ChatPreview& preview = *login->chatPreview();
  ASSERT_TRUE(
      test::spinUntil([&] { return preview.list().isVisible() && preview.polling(); }, test::kServiceWaitMs))
      << "the first full answer shows the list";
  for (const char* seeded : {"Morning everyone!", "Anyone up for a game later?"})
    EXPECT_TRUE(previewHolds(preview, seeded)) << seeded;
  EXPECT_FALSE(visitor.frame().session.globalUser.signedIn());

  test::SignedInClient alice(service, "alice", "alice1234");
  ASSERT_TRUE(alice.signedIn());
  ASSERT_NE(enterRoom(alice, "General Chat"), nullptr);
  const std::string text = "Fresh from the trail";
  sendDataRequest(
      alice.frame(),
      nlohmann::json{{"subaction", "sendChatroomMessage"}, {"message", text}, {"messageType", 0}});
  EXPECT_TRUE(test::spinUntil([&] { return previewHolds(preview, text); }, test::kServiceWaitMs))
      << "the new post did not reach the preview";
  EXPECT_EQ(preview.rows().back().message, text);
  EXPECT_EQ(preview.rows().back().username, "alice");
}

}  // namespace
}  // namespace qv::app
