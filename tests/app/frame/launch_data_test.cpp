// applyLaunchData: what a launch reply's data changes, in its order, and what it leaves alone.
#include <gtest/gtest.h>

#include "app/frame/apply_launch_data.h"
#include "app/frame/frame.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;

struct LaunchDataTest : ::testing::Test {
  LaunchDataTest() {
    h.signIn(7);
    EXPECT_TRUE(h.openStore());
  }
  json column(const std::string& sql) {
    json out = json::array();
    auto st = frame.store.globalDB->prepare(sql);
    auto q = st->query();
    while (q.step().value()) out.push_back(q.json(0));
    return out;
  }
  qv::test::AppHarness h;
  Frame& frame = h.frame();
};

TEST_F(LaunchDataTest, TheClockTheCursorAndTheProfileAreTaken) {
  const int64_t wall = frame.platform.loop.clock().wallSeconds();
  frame.session.globalUser.profileMessage = "old";
  applyLaunchData(frame, {{"serverTimestamp", wall - 90},
                          {"lastUserUpdateID", "812"},
                          {"profileimageid", "55"},
                          {"profileAge", 24},
                          {"profileSex", 1},
                          {"profileLocation", "Portland, OR"}});
  // Local time minus the service's time: wall - (wall - 90) = 90, so a service that is behind
  // gives a positive difference.
  EXPECT_EQ(frame.session.serverTimeDifference, 90);
  // The cursor came as the text "812" and is stored as a number.
  EXPECT_EQ(frame.poll.lastUserUpdateID, 812);
  EXPECT_EQ(frame.session.globalUser.profileimageid, "55");
  EXPECT_EQ(frame.session.globalUser.profileAge, 24);
  EXPECT_EQ(frame.session.globalUser.profileSex, 1);
  EXPECT_EQ(frame.session.globalUser.profileLocation, "Portland, OR");
  EXPECT_EQ(frame.session.globalUser.profileMessage, "old") << "absent keys change nothing";
  EXPECT_EQ(frame.session.globalUser.userid, 7);

  // Neither text is a number, so both earlier values must survive rather than fall to 0.
  applyLaunchData(frame, {{"serverTimestamp", "soon"}, {"lastUserUpdateID", "x"}});
  EXPECT_EQ(frame.session.serverTimeDifference, 90);
  EXPECT_EQ(frame.poll.lastUserUpdateID, 812);
  applyLaunchData(frame, {{"lastUserUpdateID", -1}});
  EXPECT_EQ(frame.poll.lastUserUpdateID, 812) << "a negative cursor is not taken";
}

TEST_F(LaunchDataTest, TargetingDataIsMergedAndAdSettingsTakeOnlyNumbers) {
  frame.ads.mmData = {{"age", "30"}, {"keep", "me"}};
  applyLaunchData(frame, {{"mmData", {{"gender", "M"}, {"zip", ""}, {"other", 1}}},
                          {"adSettings",
                           {{"liveAds", "1"},
                            {"chatroomMessageLimit", " 25 "},
                            {"privateMessageLimit", "many"},
                            {"privateMessagesThreadValue", 2.5}}}});
  // Old keys stay and text values are added, even an empty one; "other" is left out because its
  // value is a number and not text.
  EXPECT_EQ(frame.ads.mmData, (json{{"age", "30"}, {"keep", "me"}, {"gender", "M"}, {"zip", ""}}));
  EXPECT_EQ(frame.ads.globalLiveAdsEnabled, 1);
  // The blanks around " 25 " do not stop it from being read as a number.
  EXPECT_EQ(frame.ads.chatroomShowAdAfter, 25);
  EXPECT_EQ(frame.ads.privateMessagesShowAdAfter, 100) << "a value without a number leaves the setting";
  // Fractions are kept here, not cut to 2.
  EXPECT_EQ(frame.ads.privateMessagesOpenThreadWorthMessages, 2.5);

  // Null and a list hold no number either, so the settings from the first call must remain.
  applyLaunchData(frame, {{"adSettings", {{"liveAds", nullptr}, {"chatroomMessageLimit", json::array()}}}});
  EXPECT_EQ(frame.ads.globalLiveAdsEnabled, 1);
  EXPECT_EQ(frame.ads.chatroomShowAdAfter, 25);
}

TEST_F(LaunchDataTest, TheListsAreWrittenInOneGoWithoutThePollFlag) {
  json data = {
      {"openChatrooms",
       {{{"serverid", 1}, {"chatroom", "General &lt;Chat&gt;"}, {"owner", "alice"}, {"usercount", 3}}}},
      {"userUploads",
       {{{"serverid", 9},
         {"accessid", "ab12"},
         {"privacyType", 1},
         {"uploadType", 1},
         {"recordingDuration", 0}}}},
      {"friendsList", {{{"userid", 12}}}},
      {"userData",
       {{{"userid", 12},
         {"username", "alice"},
         {"age", 27},
         {"sex", 2},
         {"location", "Austin, TX"},
         {"joinDate", "2026-01-01"},
         {"profileMessage", ""},
         {"onlinestatus", 1},
         {"isIdle", 0},
         {"lastonline", 1},
         {"lastActivity", 1},
         {"currentroom", ""},
         {"profileimageid", "0"},
         {"friendStatus", 3},
         {"ignoreStatus", 0},
         {"uploadCount", 0}}}},
      {"searchResults", {{{"userid", 99}}}},
  };
  applyLaunchData(frame, data);
  // The name arrives with HTML entities and is stored decoded, so &lt; becomes a plain angle
  // bracket.
  EXPECT_EQ(column("SELECT chatroom FROM openChatrooms"), json::array({"General <Chat>"}));
  EXPECT_EQ(column("SELECT accessid FROM userUploads"), json::array({"ab12"}));
  // The id is stored as a number; the text "12" would not compare equal.
  EXPECT_EQ(column("SELECT userid FROM friendsList"), json::array({12}));
  EXPECT_EQ(column("SELECT username FROM userData"), json::array({"alice"}));

  // A text message of the launch is not measured (only the poll's are).
  frame.poll.lastPrivateMessageID = 5;
  applyLaunchData(frame, {{"privateMessages",
                           {{{"serverid", 6},
                             {"userid", 12},
                             {"userIsSender", 0},
                             {"message", "hi"},
                             {"messagetype", "0"},
                             {"timestamp", 1},
                             {"readStatus", 0},
                             {"recordingDuration", 0}}}}});
  // A height of 0 is what an unmeasured message keeps.
  EXPECT_EQ(column("SELECT textHeight FROM privateMessages"), json::array({0}));
  // The cursor was set to 5 beforehand, and the stored message with serverid 6 moves it on.
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 6);

  // Data that is not an object, here a list and then null, must be accepted without an exception
  // and leave the cursor where it was.
  applyLaunchData(frame, json::array());
  applyLaunchData(frame, nullptr);
  EXPECT_EQ(frame.poll.lastPrivateMessageID, 6);
}

}  // namespace
}  // namespace qv::app
