// The uploads library on the manual clock: the tabs and their counts, the picks of each mode, the
// managing mode's badges and changes, the replies, Back, the upload hook and the slides.
#include <gtest/gtest.h>

#include "app/frame/envelope.h"
#include "app/frame/image_test_support.h"
#include "app/people/upload_tile.h"
#include "platform/native/alert.h"
#include "platform/widgets/segmented_control.h"
#include "upload_manager_fixture.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;

// The changes sent to the service (the thumbnails' downloads are requests too).
int sentChanges(test::AppHarness& h) {
  // Summing the three change requests lets a test assert 0 to show that no kind of change went
  // out, or an exact total when several kinds are mixed.
  return h.countRequests("changeMediaPrivacyType") + h.countRequests("deleteMedia") +
         h.countRequests("setMainProfileImage");
}

// The inherited fixture serves the tests that work on one screen. Tests that loop over cases build
// a local `UploadManagerFixture` per case instead, and that one starts without the uploads added
// by `SetUp`, so each case inserts what it needs.
class UploadManagerTest : public ::testing::Test, protected UploadManagerFixture {
 protected:
  void SetUp() override { addUploadsOfEveryTab(); }
  // The alert shown last: its title and text.
  std::pair<std::string, std::string> lastAlert() {
    // Without an alert the result is a pair of empty strings, so a comparison fails readably
    // instead of dereferencing an empty optional.
    auto a = frame.platform.native.topAlert();
    return a ? std::pair{a->title(), a->message()} : std::pair<std::string, std::string>{};
  }
  // Loads a tab by pressing its segment and lets the slide end.
  void showTab(int tab) {
    SegmentedControl& tabs = find()->tabs();
    const float w = tabs.localBounds().width() / 3;
    // Tabs count from 1, so subtracting a half gives the middle of a segment: with segments 100
    // wide, tab 3 is tapped at x = 250. The x is local to the control and has to be converted
    // before the tap.
    Point p = tabs.localToContent({w * (static_cast<float>(tab) - 0.5f), 10});
    h.app().tap(p.x, p.y);
    h.advance(300);
  }
};

TEST_F(UploadManagerTest, TabsCountTheirUploadsAndListThemNewestFirst) {
  UploadManagerScene& s = openMode(0);
  EXPECT_EQ(s.header().titleText->text(), "Upload Manager");
  EXPECT_EQ(tabLabels(), (std::vector<std::string>{"Public (3)", "Friends (1)", "Private (2)"}));
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"pubAudio", "pubVideo", "pubOld"}));
  EXPECT_EQ(s.descriptionLine().text(), "Viewable on your profile by anyone");
  EXPECT_EQ(s.shownGrid().rowCount(), 1);
  showTab(3);
  EXPECT_EQ(s.currentUploadTab(), 3);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"privateVideo", "privatePic"}));
  EXPECT_EQ(s.descriptionLine().text(), "Viewable when sent in a private message");
  EXPECT_EQ(s.otherGrid().rowCount(), 0) << "the grid slid out is emptied";
  // These rows go straight into the store while the Private tab shows, so the screen learns of
  // them when the Friends tab is loaded. Together with friendsPic they make five.
  for (int i = 0; i < 4; ++i) addUpload(10 + i, "more" + std::to_string(i), 2, 1);
  showTab(2);
  EXPECT_EQ(s.shownGrid().rowCount(), 2) << "five uploads take two rows of three";
  EXPECT_EQ(s.descriptionLine().text(), "Viewable only by confirmed friends");
}

// What a pick does in each picking mode: the local privacy, the request and the screen opened.
TEST_F(UploadManagerTest, APickActsByMode) {
  // `privacyAfter` is the stored value once the pick is done, and `privacyRequest` tells whether
  // the service is asked too. In mode 1 privatePic goes from 3 to 1 with a request, in mode 2
  // privateVideo stays at 3, and in mode 3 friendsPic goes from 2 to 1 locally without a
  // `changeMediaPrivacyType` request.
  struct Case {
    int mode;
    int tab;
    int tile;
    std::string id;
    int privacyAfter;
    bool privacyRequest;
    const char* opened;
    json openedWith;
  } cases[] = {
      {1,
       3,
       1,
       "privatePic",
       1,
       true,
       kMainScene,
       {{"sendMediaID", "privatePic"},
        {"sendMediaType", 1},
        {"sendMediaRecordingDuration", 0},
        {"wasLogin", 0},
        {"skipSync", 1}}},
      {2,
       3,
       0,
       "privateVideo",
       3,
       false,
       kMessageThreadScene,
       {{"openedUserID", 12},
        {"openedUsername", "bob"},
        {"onlineStatus", 1},
        {"isIdle", 0},
        {"profileimageid", "face12"},
        {"sendMediaID", "privateVideo"},
        {"sendMediaType", 3},
        {"sendMediaRecordingDuration", 7}}},
      {3, 2, 0, "friendsPic", 1, false, kProfileManagerScene, {{"newProfileImageID", "friendsPic"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A harness per case keeps the request counts and the `enters` counts at zero before the pick.
    // With no Public uploads here, the tile numbers refer to the Friends and Private rows alone.
    UploadManagerFixture f;
    f.addUpload(2, "friendsPic", 2, 1);
    f.addUpload(3, "privatePic", 3, 1);
    f.addUpload(4, "privateVideo", 3, 3, 7);
    f.openMode(c.mode);
    if (c.tab != 1) {
      SegmentedControl& tabs = f.find()->tabs();
      Point p =
          tabs.localToContent({tabs.localBounds().width() / 3 * (static_cast<float>(c.tab) - 0.5f), 10});
      f.h.app().tap(p.x, p.y);
      f.h.advance(300);
    }
    f.tapTile(c.tile);
    // Fifty is short enough that the screen is still leaving when the second tap lands; waiting
    // longer would tap whatever screen came next and prove nothing about double picks.
    f.h.advance(50);
    f.tapTile(c.tile);  // a second tap while the screen slides away
    f.h.advance(500);
    EXPECT_EQ(f.storedPrivacy(c.id), c.privacyAfter);
    EXPECT_EQ(f.h.countRequests("changeMediaPrivacyType"), c.privacyRequest ? 1 : 0);
    if (c.privacyRequest) {
      json sent = f.h.requestJson(f.h.findRequest("changeMediaPrivacyType"));
      EXPECT_EQ(sent["accessid"], c.id);
      EXPECT_EQ(sent["newPrivacyType"], 1);
    }
    EXPECT_EQ(f.h.currentScreen(), c.opened);
    EXPECT_EQ(f.h.screen(c.opened).enters, 1) << "a pick acts once";
    EXPECT_EQ(f.h.screen(c.opened).enterParams, c.openedWith);
    EXPECT_EQ(f.find(), nullptr) << "the screen is removed once left";
  }
}

TEST_F(UploadManagerTest, OnlyAnImageBecomesTheProfileImage) {
  openMode(3);
  // Newest first puts pubAudio at tile 0 and pubVideo at tile 1. The refusal has to leave both the
  // screen and the service untouched, so the user can pick again.
  tapTile(1);  // pubVideo
  h.advance(300);
  EXPECT_EQ(lastAlert(), (std::pair<std::string, std::string>{"Error", UploadManagerScene::kNotAnImageText}));
  EXPECT_EQ(h.currentScreen(), kUploadsManagerScene);
  EXPECT_EQ(sentChanges(h), 0);
}

TEST_F(UploadManagerTest, TheDeleteBadgeDeletesAtOnceAndARefusalUndoesNothing) {
  UploadManagerScene& s = openMode(0);
  // The clock is not advanced after this tap, so the checks below also prove that the store, the
  // grid and the counts change within the tap itself and do not wait for the service.
  tapTile(1, Spot::DeleteBadge);
  EXPECT_EQ(storedPrivacy("pubVideo"), -1);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"pubAudio", "pubOld"}));
  EXPECT_EQ(s.shownGrid().x(), frame.look.screen.left) << "reloaded without a slide";
  EXPECT_EQ(tabLabels()[0], "Public (2)");
  int del = h.findRequest("deleteMedia");
  // `findRequest` gives an index, negative when nothing matches, so it is checked before being
  // used to read or answer the request.
  ASSERT_GE(del, 0);
  EXPECT_EQ(h.requestJson(del)["accessid"], "pubVideo");
  // Status 0 with a `failureReason` is a refusal: its text reaches the user as an alert, but the
  // row already deleted is not put back.
  h.reply(del, {{"status", 0}, {"datatype", "deleteMedia"}, {"failureReason", "That upload is locked."}});
  EXPECT_EQ(lastAlert(), (std::pair<std::string, std::string>{"Error", "That upload is locked."}));
  EXPECT_EQ(storedPrivacy("pubVideo"), -1) << "the local change stays";
}

TEST_F(UploadManagerTest,
       ManagingTapsOpenTheOptionsTheViewerOrThePlaybackAndBackFromTheViewerKeepsTheScreen) {
  UploadManagerScene& s = openMode(0);
  std::vector<std::string> options;
  std::vector<int> videos;
  // Replacing the seams records what would be opened, so this test sees the routing of taps
  // without the real sheet or player. The recorders hold references to the two local vectors and
  // may be called only while this test body runs.
  s.seams().openUploadOptions = [&](const std::string& id, int type) {
    options.push_back(id + ":" + std::to_string(type));
  };
  s.seams().toggleInlineVideo = [&](TableView&, int, int tile) { videos.push_back(tile); };
  tapTile(2, Spot::OptionsBadge);
  tapTile(1);
  tapTile(0);  // an audio tile does nothing
  EXPECT_EQ(options, std::vector<std::string>{"pubOld:1"});
  EXPECT_EQ(videos, std::vector<int>{1});
  EXPECT_EQ(h.currentScreen(), kUploadsManagerScene);

  showTab(3);
  // In the Private tab privateVideo (serverid 4) comes before privatePic (3), so the picture is
  // tile 1.
  tapTile(1);
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), kFullScreenImageScene);
  EXPECT_EQ(h.screen(kFullScreenImageScene).enterParams,
            (json{{"imageid", "privatePic"}, {"ownerUsername", "tester"}}));
  h.advance(1000);
  // Comparing addresses shows that the very same object survived, not a rebuilt one; the long wait
  // gives a removal after the transition time to happen.
  ASSERT_EQ(find(), &s) << "kept while the viewer shows";
  sceneBack(frame);
  h.advance(300);
  EXPECT_EQ(find(), &s);
  EXPECT_EQ(s.currentUploadTab(), 3) << "found as it was left";
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"privateVideo", "privatePic"}));
}

// Thumbnails that arrive after their tiles are drawn take the placeholder's place: the video's
// cover and play image and both badges stay drawn over them and still take their taps.
TEST_F(UploadManagerTest, ThumbnailsArrivingLaterStayUnderTheCoverAndTheBadges) {
  UploadManagerScene& s = openMode(0);
  int answered = 0;
  for (int i = 0; i < h.http().count(); ++i)
    if (h.http().isPending(i) && h.http().request(i).url.find("mediaid=") != std::string::npos)
      answered += h.http().respond(i, 200, test::jpegBytes()) ? 1 : 0;
  ASSERT_EQ(answered, 2) << "the video's and the picture's thumbnails";

  for (int k : {1, 2}) {
    Group* tile = drawnUploadTile(s.shownGrid(), k);
    ASSERT_NE(tile, nullptr);
    auto index = [&](const char* name) {
      for (size_t i = 0; i < tile->numChildren(); ++i)
        if (tile->child(i)->name == name) return static_cast<int>(i);
      return -1;
    };
    const int thumb = index(kUploadTileThumbnail);
    ASSERT_GE(thumb, 0);
    auto* picture = dynamic_cast<Image*>(tile->child(static_cast<size_t>(thumb)).get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->baseDir(), BaseDir::Caches) << "the downloaded thumbnail";
    EXPECT_LT(thumb, index(kUploadOptionsBadge)) << k;
    EXPECT_LT(thumb, index(kUploadDeleteBadge)) << k;
    if (k == 1) {
      auto* cover = dynamic_cast<Image*>(tile->child(static_cast<size_t>(thumb) + 1).get());
      ASSERT_NE(cover, nullptr);
      EXPECT_EQ(cover->file(), "assets/videoCover.png");
      const int play = index(kUploadTileVideoPlay);
      EXPECT_LT(thumb, play);
      const float side = tile->child(static_cast<size_t>(thumb))->contentBounds().width();
      EXPECT_NEAR(tile->child(static_cast<size_t>(play))->contentBounds().width(), 0.32f * side, 0.01);
    }
  }

  std::vector<std::string> options;
  s.seams().openUploadOptions = [&](const std::string& id, int) { options.push_back(id); };
  tapTile(2, Spot::OptionsBadge);
  EXPECT_EQ(options, std::vector<std::string>{"pubOld"});
  tapTile(1, Spot::DeleteBadge);
  EXPECT_EQ(storedPrivacy("pubVideo"), -1);
}

TEST_F(UploadManagerTest, ChangesToOneUploadGoFirstToTheStoreThenToTheService) {
  UploadManagerScene& s = openMode(0);
  showTab(2);
  // Making a Friends picture the main profile image also makes it Public. With friendsPic moved
  // from 2 to 1, the Public count goes from 3 to 4 and the Friends count from 1 to 0.
  s.setUploadAsMainProfileImage("friendsPic");
  EXPECT_EQ(storedPrivacy("friendsPic"), 1);
  EXPECT_EQ(frame.session.globalUser.profileimageid, "friendsPic");
  EXPECT_TRUE(shownIds().empty()) << "the Friends tab reloads without it";
  EXPECT_EQ(tabLabels(), (std::vector<std::string>{"Public (4)", "Friends (0)", "Private (2)"}));
  // The control counts segments from 0 while uploads count tabs from 1, so index 1 is still the
  // Friends tab: the reload does not follow the picture to its new tab.
  EXPECT_EQ(s.tabs().selectedIndex(), 1);
  // This upload is not in the tab on screen, yet both counts must move: Public from 4 to 3 and
  // Private from 2 to 3.
  s.changeUploadPrivacy("pubOld", 3);
  EXPECT_EQ(storedPrivacy("pubOld"), 3);
  EXPECT_EQ(tabLabels(), (std::vector<std::string>{"Public (3)", "Friends (0)", "Private (3)"}));
  // Two requests for two calls: setting the profile image sends its own request and no separate
  // privacy change, although it alters the stored privacy.
  ASSERT_EQ(sentChanges(h), 2);
  const int set = h.findRequest("setMainProfileImage"), change = h.findRequest("changeMediaPrivacyType");
  EXPECT_EQ(h.requestJson(set), (json{{"subaction", "setMainProfileImage"},
                                      {"accessid", "friendsPic"},
                                      {"action", "datarequest"},
                                      {"userid", 7},
                                      {"token", "secret-token"},
                                      {"deviceType", globalDeviceType},
                                      {"deviceID", frame.session.deviceID}}));
  EXPECT_EQ(h.requestJson(change)["newPrivacyType"], 3);
  // Replies that are no refusal, not JSON, or no answer at all show nothing.
  h.reply(set, {{"status", 1}, {"datatype", "setMainProfileImage"}});
  // A transport failure and, below, a body that cannot be parsed are treated like silence. Only
  // the explicit refusal tested earlier raises an alert.
  h.http().fail(change, "timeout");
  s.deleteUpload("privatePic");
  h.http().respond(h.findRequest("deleteMedia"), 200, "not json");
  EXPECT_EQ(frame.platform.native.alertCount(), 0u);
}

// Back in each mode, and the screen gone after it, so that the next opening builds its own mode.
TEST_F(UploadManagerTest, BackLeavesByModeAndTheNextOpeningIsBuiltAfresh) {
  // A null `params` means the entry parameters are not checked, as for the settings screen. An
  // empty object is a real expectation: the profile manager must be entered with no picked image.
  struct Case {
    int mode;
    const char* to;
    json params;
  } cases[] = {
      {0, kSettingsScene, nullptr},
      {1, kSettingsScene, nullptr},
      {2,
       kMessageThreadScene,
       {{"openedUserID", 12},
        {"openedUsername", "bob"},
        {"onlineStatus", 1},
        {"isIdle", 0},
        {"profileimageid", "face12"}}},
      {3, kProfileManagerScene, json::object()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    UploadManagerFixture f;
    UploadManagerScene& s = f.openMode(c.mode);
    if (c.mode == 2) {
      EXPECT_EQ(s.header().titleText->text(), "Send to bob");
    }
    // Calling the slot stands in for the Back key and runs whatever handler the current screen
    // installed there.
    f.frame.screenSlots.globalBackKeyFunction();
    f.h.advance(500);
    EXPECT_EQ(f.h.currentScreen(), c.to);
    if (!c.params.is_null()) {
      EXPECT_EQ(f.h.screen(c.to).enterParams, c.params);
    }
    EXPECT_EQ(sentChanges(f.h), 0);
    EXPECT_EQ(f.find(), nullptr);
    // Reopening in mode 0 on the same harness would still show a title such as "Send to bob" if
    // the earlier screen had been kept.
    UploadManagerScene& again = f.openMode(0);
    EXPECT_EQ(again.header().titleText->text(), "Upload Manager");
  }
}

TEST_F(UploadManagerTest, AKeptScreenReachedAnotherWayIsRebuiltForItsMode) {
  openMode(0);
  showTab(3);
  tapTile(1);
  h.advance(300);
  ASSERT_EQ(h.currentScreen(), kFullScreenImageScene);
  // The managing screen is still alive beneath the viewer with its Private tab loaded. Opening it
  // in mode 1 must discard that state, hence the new title and the return to tab 1.
  UploadManagerScene& s = openMode(1);
  EXPECT_EQ(s.mode(), UploadManagerMode::SendToChatRoom);
  EXPECT_EQ(s.header().titleText->text(), "Send to Chat Room");
  EXPECT_EQ(s.currentUploadTab(), 1);
}

TEST_F(UploadManagerTest, AnUploadOfAnotherTabSlidesItInWithItsNewCounts) {
  UploadManagerScene& s = openMode(0);
  addUpload(9, "justUploaded", 3, 1);
  // The row is stored before the hook is called because the hook recounts and reloads from the
  // store. The new tab, labels and rows are checked at once; only the movement needs the clock.
  frame.screenSlots.globalUploadsManagerUploadComplete(json(3));
  EXPECT_EQ(s.currentUploadTab(), 3);
  EXPECT_EQ(s.tabs().selectedIndex(), 2);
  EXPECT_EQ(tabLabels()[2], "Private (3)");
  EXPECT_EQ(shownIds().front(), "justUploaded");
  const float left = frame.look.screen.left, width = frame.look.screen.right - left;
  EXPECT_EQ(s.shownGrid().x(), left + width) << "the new grid starts beyond the right edge";
  // At 100 both grids are partway. The further 150 brings the total to 250, by which time the new
  // grid is at rest and the old one has been emptied.
  h.advance(100);
  EXPECT_GT(s.shownGrid().x(), left);
  EXPECT_LT(s.shownGrid().x(), left + width);
  EXPECT_LT(s.otherGrid().x(), left) << "the old one leaves to the left";
  h.advance(150);
  EXPECT_EQ(s.shownGrid().x(), left);
  EXPECT_EQ(s.otherGrid().rowCount(), 0);

  // A value that names no tab only recounts.
  addUpload(10, "other", 1, 1);
  frame.screenSlots.globalUploadsManagerUploadComplete(json("7"));
  EXPECT_EQ(s.currentUploadTab(), 3);
  EXPECT_EQ(tabLabels()[0], "Public (4)");
}

TEST_F(UploadManagerTest, ASecondTabPressDuringASlideKeepsTheNewerRows) {
  UploadManagerScene& s = openMode(0);
  SegmentedControl* tabs = &s.tabs();
  // Unlike `showTab`, this does not advance the clock, so a second press can fall inside the first
  // slide.
  auto press = [&](int tab) {
    Point p = tabs->localToContent({tabs->localBounds().width() / 3 * (static_cast<float>(tab) - 0.5f), 10});
    h.app().tap(p.x, p.y);
  };
  press(3);
  h.advance(100);
  press(2);
  // This wait covers the ends of both slides. The two grids swap roles with each press, so a late
  // cleanup from the first slide could otherwise empty the grid now holding friendsPic.
  h.advance(500);
  EXPECT_EQ(s.currentUploadTab(), 2);
  EXPECT_EQ(shownIds(), std::vector<std::string>{"friendsPic"});
  EXPECT_EQ(s.shownGrid().rowCount(), 1) << "the earlier slide's end left the newer rows alone";
  EXPECT_EQ(s.shownGrid().x(), frame.look.screen.left);
  EXPECT_EQ(s.otherGrid().rowCount(), 0);
}

TEST_F(UploadManagerTest, TheHookIsSetOnlyWhileTheScreenIsLoaded) {
  openMode(0);
  // Checked first so that the unset slot at the end proves a removal. A hook left behind would
  // call into a screen that no longer exists.
  ASSERT_TRUE(frame.screenSlots.globalUploadsManagerUploadComplete.isSet());
  frame.screenSlots.globalBackKeyFunction();
  h.advance(500);
  EXPECT_EQ(find(), nullptr);
  EXPECT_FALSE(frame.screenSlots.globalUploadsManagerUploadComplete.isSet());
}

}  // namespace
}  // namespace qv::app::testing
