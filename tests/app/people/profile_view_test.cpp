// The profile screen on the app harness: the record and its segment label, the online block, the
// friend and ignore buttons with their requests and store changes, the buttons that open other
// screens, the back action, the pane slide, and when the screen is kept, removed or built afresh.
#include "app/people/profile_view.h"

#include <gtest/gtest.h>

#include "app/frame/image_test_support.h"
#include "app/frame/report_dialog.h"
#include "app/people/profile_online.h"
#include "platform/widgets/segmented_control.h"
#include "profile_fixture.h"

namespace qv::app::testing {
namespace {

// Only status 1 counts as online, so 2 reads as Offline. Idle changes title colour and text only
// while online. Dimming depends on the room alone, "0" meaning none, whereas joining needs both a
// room and status 1: an offline user in "Night Owls" is neither dimmed nor joinable.
TEST(ProfileOnlineTest, TitleColourAndTextOfEachState) {
  // The flag marks the text as a date, which switches the wording: "Inactive for 3 minutes"
  // becomes "Last Active: Mar 05, 2026", and "Offline for" becomes "Last Online:".
  const ElapsedTime age{"3 minutes", false}, date{"Mar 05, 2026", true};
  struct Case {
    int64_t online, idle;
    const char* room;
    ElapsedTime elapsed;
    const char* title;
    Color color;
    const char* text;
    bool dimmed, joins;
  } cases[] = {
      {1, 1, "Night Owls", age, "Online", rgb(0, 116, 244), "Inactive for 3 minutes", false, true},
      {1, 1, "Night Owls", date, "Online", rgb(0, 116, 244), "Last Active: Mar 05, 2026", false, true},
      {1, 0, "Night Owls", age, "Online", rgb(16, 171, 16), "Night Owls", false, true},
      {1, 0, "0", age, "Online", rgb(16, 171, 16), "Not in a Chat Room", true, false},
      {0, 0, "Night Owls", age, "Offline", rgb(200, 25, 25), "Offline for 3 minutes", false, false},
      {0, 1, "0", date, "Offline", rgb(200, 25, 25), "Last Online: Mar 05, 2026", true, false},
      {2, 0, "Night Owls", age, "Offline", rgb(200, 25, 25), "Offline for 3 minutes", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    ProfileRecord r;
    r.onlineStatus = c.online;
    r.isIdle = c.idle;
    r.currentroom = c.room;
    OnlineState s = profileOnlineState(r, c.elapsed);
    EXPECT_EQ(s.title, c.title);
    EXPECT_EQ(s.color, c.color);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(joinRoomDimmed(r), c.dimmed);
    EXPECT_EQ(joinRoomActs(r), c.joins);
  }
}

TEST_F(ProfileTest, TheOnlineTextTakesTheAgeOfTheLastActivityOnTheServiceClock) {
  f.session.serverTimeDifference = 40;  // the device runs 40 s ahead of the service
  // The service's time is the device's minus the 40 s difference. Without that correction each age
  // below would come out 40 s too large.
  auto serviceNow = [&] { return h.app().clock().wallSeconds() - 40; };
  // An age of zero or less reads as 1 second. 604799 is one second short of 7 * 86400, so whole
  // days round down to 6; one second more is a full week and turns into a date.
  struct Case {
    int64_t ago;
    const char* text;
  } cases[] = {
      {0, "Offline for 1 second"},
      {1, "Offline for 1 second"},
      {-5, "Offline for 1 second"},  // ahead of the corrected clock
      {604799, "Offline for 6 days"},
  };
  // Each case takes a new id, 41 to 44, and the week-old case takes 45, so no case reads a row
  // written by an earlier one.
  int64_t id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ago);
    store(json::array(
        {profileUser(++id, "user", {{"onlinestatus", 0}, {"lastActivity", serviceNow() - c.ago}})}));
    open(id);
    EXPECT_EQ(profile().profilePane().onlineText->text(), c.text);
    sceneBack(f);
    h.advance(400);
  }
  // The moment is fixed once, because the stored row and the expected text must be built from the
  // same timestamp.
  const int64_t weekAgo = serviceNow() - 604800;
  store(json::array({profileUser(++id, "user", {{"onlinestatus", 0}, {"lastActivity", weekAgo}})}));
  open(id);
  const std::string text = profile().profilePane().onlineText->text();
  EXPECT_EQ(text, "Last Online: " + formatElapsedTime(f, weekAgo).text);
  EXPECT_TRUE(formatElapsedTime(f, weekAgo).isDate);
}

TEST_F(ProfileTest, TheRecordIsReadOnceWithTheSegmentLabelFromItsCount) {
  store(json::array({profileUser(8, "alice"), profileUser(9, "bob", {{"sex", 1}})}));
  // A NULL count leaves the label as plain "Uploads", without a number in brackets.
  ASSERT_TRUE(f.store.globalDB->exec("UPDATE userData SET uploadCount = NULL WHERE userid = 9"));
  open(8);
  EXPECT_EQ(profile().record().username, "alice");
  EXPECT_EQ(profile().record().sexText, "Female");
  EXPECT_EQ(profile().segments().segments(), (std::vector<std::string>{"Profile", "Uploads (4)"}));
  EXPECT_NE(findText(profile().view(), "Female - 29"), nullptr);
  // The store changes while the screen is open. The record on screen keeps the old name, because
  // it was copied when the profile was built.
  store(json::array({profileUser(8, "alice", {{"username", "renamed"}})}));
  EXPECT_EQ(profile().record().username, "alice") << "read once";

  sceneBack(f);
  h.advance(400);
  open("9");  // an id given as digits
  EXPECT_EQ(profile().record().username, "bob");
  EXPECT_EQ(profile().record().sexText, "Male");
  EXPECT_EQ(profile().segments().segments(), (std::vector<std::string>{"Profile", "Uploads"}));
}

// With no row stored for the user's own id, the record is filled from the session's globalUser.
// Its room is then "0", the value for no chat room.
TEST_F(ProfileTest, TheOwnIdWithoutARowShowsTheSignedInUser) {
  f.session.globalUser.profileMessage = "It's me";
  f.session.globalUser.profileAge = 33;
  f.session.globalUser.profileSex = 1;
  open(kSelf);
  EXPECT_EQ(profile().record().username, "demo");
  EXPECT_NE(findText(profile().view(), "It's me"), nullptr);
  EXPECT_NE(findText(profile().view(), "Male - 33"), nullptr);
  EXPECT_EQ(profile().record().currentroom, "0");
}

// The advertisement: asked for once while the pane is built; a ready one is drawn at the picture's
// width with its height in proportion and the location box 5 below it, and a tap reports the
// click for this screen. With none ready the location box follows the picture directly.
TEST_F(ProfileTest, TheAdvertisementIsDrawnAtThePicturesWidthAndATapIsAClick) {
  store(json::array({profileUser(8, "alice", {{"location", "Lyon"}})}));
  test::putInCache(h.directories(), "742.png", test::jpegBytes(640, 100));
  for (int status : {1, 0}) {
    SCOPED_TRACE(status);
    int asked = 0;
    std::vector<std::string> clicks;
    f.hooks.displayAd = [&] {
      ++asked;
      return status == 1 ? DisplayAdResult{1, "742.png", 50, 320} : DisplayAdResult{};
    };
    f.hooks.adClick = [&](const std::string& scene) { clicks.push_back(scene); };
    open(8);
    EXPECT_EQ(asked, 1);
    const ProfilePane& pane = profile().profilePane();
    const Bounds picture = pane.picture->contentBounds();
    const Bounds location = part("Lyon").contentBounds();
    if (status == 1) {
      ASSERT_NE(pane.ad, nullptr);
      const Bounds ad = pane.ad->contentBounds();
      EXPECT_FLOAT_EQ(ad.width(), picture.width());
      EXPECT_NEAR(ad.height(), picture.width() * 100 / 640, 0.01);
      EXPECT_NEAR(ad.yMin, picture.yMax + 5, 0.01);
      EXPECT_NEAR(location.yMin, ad.yMax + 5 + 6, 0.01) << "the box 5 below, its text 6 inside";
      tap(kProfileAd);
      EXPECT_EQ(clicks, std::vector<std::string>{kViewProfileScene});
    } else {
      EXPECT_EQ(pane.ad, nullptr);
      EXPECT_EQ(findByName(profile().view(), kProfileAd), nullptr);
      EXPECT_NEAR(location.yMin, picture.yMax + 5 + 6, 0.01);
    }
    sceneBack(f);
    h.advance(400);
  }
}

// The profile message is centred and wrapped to its box's width; the box is as high as it plus 10.
TEST_F(ProfileTest, TheProfileMessageIsWrappedToItsBox) {
  store(json::array({profileUser(8, "alice", {{"profileMessage", std::string(40, 'w') + " end"}})}));
  open(8);
  const auto* message = dynamic_cast<const Text*>(findByName(profile().view(), "profileMessage"));
  ASSERT_NE(message, nullptr);
  const float side = profile().profilePane().picture->contentBounds().width();
  EXPECT_FLOAT_EQ(message->wrapWidth(), side);
  EXPECT_EQ(message->align(), TextAlign::Center);
  EXPECT_FLOAT_EQ(message->contentBounds().xMin, profile().profilePane().picture->contentBounds().xMin);
}

TEST_F(ProfileTest, FriendButtonsSendTheirRequestAndChangeTheStore) {
  // Sending and accepting both use addFriend, and the old code decides the result: 0 becomes 1
  // (pending) and 2 becomes 3 (friend). Cancelling, declining and removing all use removeFriend
  // and end at 0. Accepting is the one case that leaves a friendsList row.
  struct Case {
    int64_t code;
    const char* title;
    Color color;
    std::vector<std::string> buttons;  // right to left
    const char* press;
    const char* subaction;
    int64_t newCode;
    const char* newTitle;
    int64_t friendsRowsAfter;
  } cases[] = {
      {0,
       "Not a Friend",
       rgb(0, 0, 0),
       {"Send Friend Request"},
       "Send Friend Request",
       "addFriend",
       1,
       "Friend Request Pending",
       0},
      {1,
       "Friend Request Pending",
       rgb(255, 128, 0),
       {"Cancel Friend Request"},
       "Cancel Friend Request",
       "removeFriend",
       0,
       "Not a Friend",
       0},
      {2,
       "Received Friend Request",
       rgb(255, 128, 0),
       {"Accept Request", "Decline Request"},
       "Accept Request",
       "addFriend",
       3,
       "Friend",
       1},
      {2,
       "Received Friend Request",
       rgb(255, 128, 0),
       {"Accept Request", "Decline Request"},
       "Decline Request",
       "removeFriend",
       0,
       "Not a Friend",
       0},
      {3,
       "Friend",
       rgb(16, 171, 16),
       {"Remove Friend"},
       "Remove Friend",
       "removeFriend",
       0,
       "Not a Friend",
       0},
  };
  int64_t id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press));
    ++id;
    // The ignore status is set to 1 so that a friend change which failed to carry it along would
    // show up as a lost value below.
    store(json::array({profileUser(id, "user", {{"friendStatus", c.code}, {"ignoreStatus", 1}})}));
    // Two rows for the same id are inserted on purpose: removing a friend has to delete both,
    // since the case expects 0 rows afterwards.
    if (c.code == 3) {
      ASSERT_TRUE(f.store.globalDB->exec("INSERT INTO friendsList (userid) VALUES (" + std::to_string(id) +
                                         "), (" + std::to_string(id) + ")"));
    }
    open(id);
    EXPECT_EQ(panelTitle(friendPanel()), c.title);
    EXPECT_EQ(panelTitleColor(friendPanel()), c.color);
    // The buttons stand right to left from the panel's lower right.
    float right = 1e9f;
    // Each button must end left of where the previous one began. The starting value of 1e9 lets
    // the first button pass at any position.
    for (const std::string& b : c.buttons) {
      DisplayObject* button = findByName(friendPanel(), b);
      ASSERT_NE(button, nullptr) << b;
      EXPECT_LT(button->contentBounds().xMax, right);
      right = button->contentBounds().xMin;
    }
    // The number of requests before the tap is also the index of the next one, so it serves both
    // to count and to find the request.
    const size_t sent = static_cast<size_t>(h.http().count());
    tap(c.press, &friendPanel());
    ASSERT_EQ(static_cast<size_t>(h.http().count()), sent + 1);
    json request = h.requestJson(static_cast<int>(sent));
    EXPECT_EQ(request["subaction"], c.subaction);
    EXPECT_EQ(request["friendUser"], id) << "the id as a number";
    // The record, title and store are checked before any reply is given, so the change must happen
    // on the tap itself and not wait for the service.
    EXPECT_EQ(profile().record().friendStatus, c.newCode);
    EXPECT_EQ(panelTitle(friendPanel()), c.newTitle);
    EXPECT_EQ(column("friendStatus", id), c.newCode);
    EXPECT_EQ(column("ignoreStatus", id), 1) << "both columns are written";
    EXPECT_EQ(friendsListRows(id), c.friendsRowsAfter);
    h.reply(static_cast<int>(sent), {{"status", 0}, {"failureReason", "no"}});
    h.settle();
    EXPECT_EQ(column("friendStatus", id), c.newCode) << "a refusal undoes nothing";
    sceneBack(f);
    h.advance(400);
  }
}

// Accepting normally adds a friendsList row. With one already there the count has to stay at 1,
// not rise to 2.
TEST_F(ProfileTest, AcceptInsertsAFriendsRowOnlyWhenThereIsNone) {
  store(json::array({profileUser(8, "alice", {{"friendStatus", 2}})}));
  ASSERT_TRUE(f.store.globalDB->exec("INSERT INTO friendsList (userid) VALUES (8)"));
  open(8);
  tap("Accept Request", &friendPanel());
  EXPECT_EQ(friendsListRows(8), 1);
}

TEST_F(ProfileTest, TheIgnoreButtonAtEachCode) {
  // Code 7 stands for a value other than 0 and 1: it is shown as ignored and, like 1, goes to 0
  // when the ignore is removed.
  struct Case {
    int64_t code;
    const char* title;
    Color color;
    const char* button;
    const char* subaction;
    int64_t newCode;
  } cases[] = {
      {0, "Not Ignored", rgb(0, 0, 0), "Ignore User", "addUserBlock", 1},
      {1, "User Ignored", rgb(255, 25, 25), "Remove Ignore", "removeUserBlock", 0},
      {7, "User Ignored", rgb(255, 25, 25), "Remove Ignore", "removeUserBlock", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // All cases reuse user 8, so each one overwrites the row first. Friend status 3 is there to
    // prove that an ignore change leaves the other column as it was.
    store(json::array({profileUser(8, "alice", {{"ignoreStatus", c.code}, {"friendStatus", 3}})}));
    open(8);
    EXPECT_EQ(panelTitle(ignorePanel()), c.title);
    EXPECT_EQ(panelTitleColor(ignorePanel()), c.color);
    const size_t sent = static_cast<size_t>(h.http().count());
    tap(c.button, &ignorePanel());
    ASSERT_EQ(static_cast<size_t>(h.http().count()), sent + 1);
    EXPECT_EQ(h.requestJson(static_cast<int>(sent))["subaction"], c.subaction);
    EXPECT_EQ(h.requestJson(static_cast<int>(sent))["blockedUser"], 8);
    EXPECT_EQ(column("ignoreStatus", 8), c.newCode);
    EXPECT_EQ(column("friendStatus", 8), 3);
    EXPECT_NE(panelTitle(ignorePanel()), c.title);
    sceneBack(f);
    h.advance(400);
  }
}

TEST_F(ProfileTest, ReportUserOpensTheDialogForTheUser) {
  store(json::array({profileUser(8, "alice")}));
  open(8);
  // The search is limited to the report panel, and the dialog must take its user from the open
  // record.
  tap("Report User", profile().profilePane().reportPanel.get());
  ASSERT_NE(f.reportDialog, nullptr);
  EXPECT_EQ(f.reportDialog->mode(), kReportModeUser);
  EXPECT_EQ(f.reportDialog->username(), "alice");
}

TEST_F(ProfileTest, InstantMessageOpensTheConversationOrGoesBackToIt) {
  store(json::array({profileUser(8, "alice", {{"profileimageid", "55"}, {"isIdle", 1}})}));
  open(8);
  tap(kProfileInstantMessage);
  // The second tap must not open a second conversation. The history of three entries below, with
  // the profile in the middle, confirms that one was added.
  tap(kProfileInstantMessage);  // a second tap during the slide
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kMessageThreadScene);
  EXPECT_EQ(h.screen(kMessageThreadScene).createParams, (json{{"openedUserID", 8},
                                                              {"openedUsername", "alice"},
                                                              {"onlineStatus", 1},
                                                              {"isIdle", 1},
                                                              {"profileimageid", "55"}}));
  ASSERT_EQ(f.navigation.sceneHistory.size(), 3u);
  EXPECT_EQ(f.navigation.sceneHistory[1].sceneName, kViewProfileScene);

  // Opened from the conversation: back to it, once, however often it is tapped.
  open(8, 1);
  // The count includes the profile just opened. Going back takes off that one entry, and a second
  // tap that also went back would make it two.
  const size_t entries = f.navigation.sceneHistory.size();
  tap(kProfileInstantMessage);
  tap(kProfileInstantMessage);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kMessageThreadScene);
  EXPECT_EQ(f.navigation.sceneHistory.size(), entries - 1);
}

TEST_F(ProfileTest, JoinChatRoomJoinsOnlyAnOnlineUsersRoom) {
  // The cover appears when the room is "0", whether or not the user is online. An offline user's
  // room has no cover yet does not act, and an idle user's room can be joined. The joining case
  // stands last because it leaves for the main screen and the loop has no step back from there.
  struct Case {
    int64_t online, idle;
    const char* room;
    bool covered, joins;
  } cases[] = {
      {1, 0, "0", true, false},
      {0, 0, "Night Owls", false, false},
      {1, 1, "Night Owls", false, true},
  };
  int64_t id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    ++id;
    store(json::array({profileUser(
        id, "user", {{"onlinestatus", c.online}, {"isIdle", c.idle}, {"currentroom", c.room}})}));
    open(id);
    EXPECT_EQ(findByName(*profile().profilePane().joinRoom, kProfileJoinRoomCover) != nullptr, c.covered);
    tap(kProfileJoinRoom);
    h.advance(200);
    if (c.joins) {
      EXPECT_EQ(h.currentScreen(), kMainScene);
      EXPECT_EQ(h.screen(kMainScene).enterParams,
                (json{{"newChatroom", c.room}, {"wasLogin", 0}, {"skipSync", 1}}));
    } else {
      EXPECT_EQ(h.currentScreen(), kViewProfileScene);
      sceneBack(f);
      h.advance(400);
    }
  }
}

TEST_F(ProfileTest, BackClosesTheAdViewThenLeavesUploadsThenTheScreen) {
  store(json::array({profileUser(8, "alice")}));
  int closes = 0;
  // The hook only counts calls and does not clear the showing flag, so the test resets the flag
  // itself before it goes on to the panes.
  f.hooks.closeAdClickView = [&] { ++closes; };
  open(8);
  f.ads.advertismentShowing = 1;
  f.screenSlots.globalBackKeyFunction();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);
  f.ads.advertismentShowing = 0;

  profile().segmentPressed(1);
  // The lock is 1 from the press until the 200 ms slide ends. Pressing the segment that is already
  // selected starts no slide and must leave the lock at 0.
  EXPECT_EQ(profile().slideLock(), 1);
  h.advance(200);
  EXPECT_EQ(profile().slideLock(), 0);
  EXPECT_EQ(profile().showingPane(), ProfileViewScene::Pane::Uploads);
  profile().segmentPressed(1);  // already selected: nothing
  EXPECT_EQ(profile().slideLock(), 0);

  // From Uploads, the back key slides to the Profile pane and stays on this screen. The segment
  // changes at once, the shown pane after the slide.
  f.screenSlots.globalBackKeyFunction();
  EXPECT_EQ(profile().segments().selectedIndex(), 0);
  EXPECT_EQ(profile().slideLock(), 1);
  h.advance(200);
  EXPECT_EQ(profile().showingPane(), ProfileViewScene::Pane::Profile);
  EXPECT_EQ(profile().profilePane().scroll->x(), f.look.screen.left);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);

  // Pressing the selected segment must not take the lock, or the tap that follows could be
  // swallowed as one made during a slide.
  profile().segmentPressed(0);  // Profile while Profile shows, then Instant Message
  tap(kProfileInstantMessage);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kMessageThreadScene);
}

TEST_F(ProfileTest, APictureTapDuringASegmentSlideDoesNothing) {
  store(json::array({profileUser(8, "alice")}));
  open(8);
  profile().segmentPressed(1);
  // Two slides are now requested in a row. The picture has to stay inactive until the last one is
  // over, and the lock must return to exactly 0, or later taps would remain blocked.
  profile().segmentPressed(0);  // back before the first slide ends
  h.advance(100);
  tap(kProfilePicture);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene);
  EXPECT_EQ(profile().slideLock(), 0);
  tap(kProfilePicture);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kFullScreenImageScene);
  EXPECT_EQ(h.screen(kFullScreenImageScene).enterParams,
            (json{{"imageid", "0"}, {"ownerUsername", "alice"}}));
}

TEST_F(ProfileTest, AMoveToTheHandsOffTouchesToTheScrollView) {
  store(json::array({profileUser(8, "alice")}));
  open(8);
  Point c = centre(part(kProfilePicture));
  h.app().touch(1, TouchPhase::Began, c.x, c.y);
  // A move of 6 points passes the touch to the scroll view, so its end no longer counts as a tap
  // on the picture. Below, 5 points up and 3 sideways still count as a tap.
  h.app().touch(1, TouchPhase::Moved, c.x, c.y - 6);
  h.app().touch(1, TouchPhase::Ended, c.x, c.y - 6);
  // Gives the scroll view time to come to rest, because the second touch starts from the same
  // point and needs the picture under it.
  h.advance(400);
  EXPECT_EQ(h.currentScreen(), kViewProfileScene) << "a drag of 6 scrolls";
  h.app().touch(1, TouchPhase::Began, c.x, c.y);
  h.app().touch(1, TouchPhase::Moved, c.x + 3, c.y - 5);
  h.app().touch(1, TouchPhase::Ended, c.x + 3, c.y - 5);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), kFullScreenImageScene) << "5 points still act";
}

TEST_F(ProfileTest, KeptForTheViewerElseRemovedAndBuiltAfresh) {
  store(json::array({profileUser(8, "alice")}));
  open(8);
  // The pointer is kept to tell the same screen from a new one. It is good only until the removal
  // further down and is not used after that.
  ProfileViewScene* first = scene();

  // To the viewer and back: the same screen, as it was, with its Uploads pane shown again.
  tap(kProfilePicture);
  EXPECT_FALSE(first->uploadsPane()->isVisible());
  // Waits well past the 400 ms after which a profile left for a conversation is gone, so a removal
  // wrongly scheduled for the viewer would show.
  h.advance(1000);
  EXPECT_EQ(scene(), first);
  sceneBack(f);
  h.advance(200);
  EXPECT_EQ(scene(), first);
  EXPECT_EQ(first->builds(), 1);
  EXPECT_TRUE(first->uploadsPane()->isVisible());

  // To a conversation: gone 200 ms after the slide, and Back builds a new one.
  tap(kProfileInstantMessage);
  // The slide takes the first 200 ms. At 399 ms the screen still exists, and the last millisecond
  // completes the further 200 ms wait.
  h.advance(200);
  EXPECT_NE(scene(), nullptr);
  h.advance(199);
  EXPECT_NE(scene(), nullptr);
  h.advance(1);
  h.settle();
  EXPECT_EQ(scene(), nullptr);
  sceneBack(f);
  h.advance(200);
  ASSERT_NE(scene(), nullptr);
  // A count of 1 marks a new object, since a screen that was built again would show 2.
  EXPECT_EQ(profile().builds(), 1);

  // A quick Back while the removal waits: the same screen, built again.
  store(json::array({profileUser(8, "alice", {{"profileMessage", "Changed"}})}));
  tap(kProfileInstantMessage);
  // At 300 ms the slide is over and 100 ms of the removal wait remain, so Back finds the old
  // screen still alive.
  h.advance(300);
  ProfileViewScene* waiting = scene();
  sceneBack(f);
  h.advance(50);
  EXPECT_EQ(scene(), waiting);
  // The object is reused but its contents are built a second time, which is why the changed
  // message appears. Returning from the viewer, by contrast, left the count at 1.
  EXPECT_EQ(waiting->builds(), 2);
  EXPECT_NE(findText(waiting->view(), "Changed"), nullptr);
  h.advance(1000);
  EXPECT_EQ(scene(), waiting) << "its removal was called off";

  // Kept for the viewer, then opened anew for another user: built for that user.
  store(json::array({profileUser(9, "bob")}));
  tap(kProfilePicture);
  h.advance(200);
  // The kept screen still holds user 8. Opening it for user 9 must rebuild it, the third build of
  // the same object, instead of showing the old record.
  open(9);
  EXPECT_EQ(profile().record().username, "bob");
  EXPECT_EQ(profile().builds(), 3);
}

}  // namespace
}  // namespace qv::app::testing
