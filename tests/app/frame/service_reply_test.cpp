// Reading a service reply once: what counts as success, the failure reason, and what is no reply.
#include "app/frame/service_reply.h"

#include <gtest/gtest.h>

#include "app/frame/screens/launch_params.h"
#include "app/frame/screens/conversation_params.h"
#include "app/frame/screens/upload_manager_params.h"
#include "app/frame/screens/login_params.h"

namespace qv::app {
namespace {

using nlohmann::json;

TEST(ServiceReplyTest, OnlyTheNumberOneIsSuccess) {
  struct Case {
    const char* body;
    bool ok;
  } cases[] = {
      {R"({"status":1,"data":{"a":2}})", true},
      {R"({"status":1.0})", true},
      {R"({"status":"1"})", false},
      {R"({"status":true})", false},
      {R"({"status":0})", false},
      {R"({})", false},
  };
  for (const Case& c : cases) {
    auto reply = ServiceReply::parse(c.body);
    ASSERT_TRUE(reply) << c.body;
    EXPECT_EQ(reply->ok(), c.ok) << c.body;
  }
  EXPECT_EQ(ServiceReply::parse(R"({"status":1,"data":{"a":2}})")->data(), (json{{"a", 2}}));
}

TEST(ServiceReplyTest, TheFailureReasonIsTextOnlyAndBrokenBodiesAreNoReply) {
  EXPECT_EQ(ServiceReply::parse(R"({"status":0,"failureReason":"Wrong password"})")->failureReason,
            "Wrong password");
  EXPECT_EQ(ServiceReply::parse(R"({"status":0,"failureReason":5})")->failureReason, "");
  for (const char* body : {"", "[1]", "{\"status\":1", "null"})
    EXPECT_FALSE(ServiceReply::parse(body)) << body;
  HttpResponse failed;
  failed.networkError = true;
  failed.body = R"({"status":1})";
  EXPECT_FALSE(ServiceReply::of(failed));
}

TEST(ScreenParamsTest, RecordsReadFlagsAsTheNumberOneAndWriteWhatTheyHold) {
  EXPECT_EQ(LoginParams::read({{"wrongVersion", 1}}).wrongVersion, 1);
  for (const json& p : {json(), json{{"wrongVersion", "1"}}, json{{"wrongVersion", true}}, json::array()})
    EXPECT_EQ(LoginParams::read(p).wrongVersion, 0) << p;
  EXPECT_EQ((LaunchParams{.wasLogin = 1}).write(), (json{{"wasLogin", 1}}));
  EXPECT_EQ(LaunchParams::read({{"launchScene", "messagingInbox"}}).launchScene, "messagingInbox");
  json thread = {{"openedUserID", 12},
                 {"openedUsername", "bob"},
                 {"onlineStatus", 1},
                 {"isIdle", 0},
                 {"profileimageid", "0"}};
  EXPECT_EQ(ConversationParams::read(thread).write(), thread);
  // The library's record carries the conversation under its own names and hands it back as it was.
  json upload = {{"uploadManagerMode", 2},  {"openedUserID", 12}, {"openedUsername", "bob"},
                 {"openedOnlineStatus", 1}, {"openedIsIdle", 0},  {"openedProfileimageid", "0"}};
  EXPECT_EQ(UploadManagerParams::read(upload).write(), upload);
  EXPECT_EQ(UploadManagerParams::read(upload).conversation->write(), thread);
  EXPECT_EQ(UploadManagerParams::read({{"uploadManagerMode", 1}, {"openedUserID", 12}}).write(),
            (json{{"uploadManagerMode", 1}}));
}

// A flag that crosses the JSON boundary is set by the number 1 alone: another number, the text "1",
// true or null leaves it unset.
TEST(ScreenParamsTest, OnlyTheNumberOneSetsAFlag) {
  struct Case {
    json value;
    int flag;
  } cases[] = {{1, 1}, {1.0, 1}, {2, 0},   {-1, 0},   {5, 0},
               {0, 0}, {0.5, 0}, {"1", 0}, {true, 0}, {nullptr, 0}};
  for (const Case& c : cases) {
    const json p = {{"wrongVersion", c.value}, {"wasLogin", c.value}};
    EXPECT_EQ(params::flag(p, "wrongVersion"), c.flag) << c.value;
    EXPECT_EQ(LoginParams::read(p).wrongVersion, c.flag) << c.value;
    if (c.value.is_number()) {
      EXPECT_EQ(LaunchParams::read(p).wasLogin, c.flag) << c.value;
    }
  }
}

}  // namespace
}  // namespace qv::app
