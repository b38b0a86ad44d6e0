// The uploads library's sheets and inline video on the manual clock: the new-upload sheet's steps,
// Back and touches outside, what each source sends (and what it refuses), the freeing of memory
// before an upload, the options sheet of each media type and its actions, and a video tile
// playing in place.
#include <gtest/gtest.h>

#include "app/frame/image_test_support.h"
#include "app/frame/options.h"
#include "app/frame/upload_badge.h"
#include "app/people/new_upload_sheet.h"
#include "app/people/upload_options_sheet.h"
#include "platform/media/camera.h"
#include "platform/native/alert.h"
#include "platform/system/files.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/spinner.h"
#include "upload_manager_fixture.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;

void tapAt(test::AppHarness& h, const DisplayObject& obj) {
  // The tap goes to the centre of the object's bounds in content coordinates, for example x = 120
  // for an object from 100 to 140, so callers need no layout numbers.
  Bounds b = obj.contentBounds();
  h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
}
// Taps the object named `name` in a sheet's layer.
void tapIn(test::AppHarness& h, Group* layer, const std::string& name) {
  // A failed ASSERT in a helper returns from the helper only. The calling test goes on, and its
  // own later checks run without the tap.
  ASSERT_NE(layer, nullptr);
  DisplayObject* obj = findByName(*layer, name);
  ASSERT_NE(obj, nullptr) << name;
  tapAt(h, *obj);
}
// The header's new-upload button, a privacy and a source.
void pickSource(UploadManagerFixture& f, const char* privacy, const char* source) {
  // The waits let the sheet open and then slide to its source step before the next tap. A capture
  // answer must be scripted before this is called, because `settle` at the end lets the source
  // deliver it.
  UploadManagerScene& m = *f.find();
  tapAt(f.h, *m.header().titlebarRightButtonBackground);
  f.h.advance(250);
  tapIn(f.h, m.newUploadSheet().layer(), privacy);
  f.h.advance(250);
  tapIn(f.h, m.newUploadSheet().layer(), source);
  f.h.settle();
}
// The upload forms posted, oldest first.
std::vector<int> uploads(test::AppHarness& h) {
  std::vector<int> out;
  // Matching the name is not enough, since a request in the JSON envelope could contain it too;
  // bodies that decode as an envelope are left out, which leaves the forms. The numbers returned
  // are request indices, fit for `request` and `reply`.
  for (int i = 0; i < h.http().count(); ++i)
    if (h.http().request(i).body.find("uploadMedia") != std::string::npos &&
        !test::AppHarness::decodeEnvelope(h.http().request(i).body))
      out.push_back(i);
  return out;
}
// The content of the part `name` of a form body.
std::string formPart(const std::string& body, const std::string& name) {
  size_t at = body.find("name=\"" + name + "\"");
  if (at == std::string::npos) return "<none>";
  at = body.find("\r\n\r\n", at) + 4;
  return body.substr(at, body.find("\r\n--", at) - at);
}

class UploadSheetsTest : public ::testing::Test, protected UploadManagerFixture {
 protected:
  void SetUp() override {
    addUploadsOfEveryTab();
    // These files play the part of captured media. The space in the clip's name makes its file
    // location percent-encoded, which the source test relies on.
    h.writeDocument("source.jpg", test::jpegBytes(16, 16));
    h.writeDocument("clip one.mp4", "VIDEODATA");
  }

  // The screen is looked up on each call because it can be removed and built anew within one test.
  // These accessors need it to exist, so after leaving, use `find()` and compare with null.
  UploadManagerScene& manager() { return *find(); }
  NewUploadSheet& sheet() { return manager().newUploadSheet(); }
  UploadOptionsSheet& options() { return manager().uploadOptionsSheet(); }

  // The member hides the free function of the same name, so the call has to be qualified to reach
  // it.
  void tapIn(Group* layer, const std::string& name) { app::testing::tapIn(h, layer, name); }
  void openNewUpload() {
    tapAt(h, *manager().header().titlebarRightButtonBackground);
    h.advance(250);
  }
  void back() {
    frame.screenSlots.globalBackKeyFunction();
    // `settle` runs what is pending without using up the animation time: the tests below count the
    // fade exactly from the moment of Back.
    h.settle();
  }
  void showTab(int tab) {
    SegmentedControl& tabs = manager().tabs();
    Point p = tabs.localToContent({tabs.localBounds().width() / 3 * (static_cast<float>(tab) - 0.5f), 10});
    h.app().tap(p.x, p.y);
    h.advance(300);
  }
};

TEST_F(UploadSheetsTest, BackStepsFromTheSourceToThePrivacyThenClosesThenLeaves) {
  openMode(0);
  openNewUpload();
  ASSERT_TRUE(sheet().isOpen());
  Group* layer = sheet().layer();
  // Taken while the sheet is at rest, these bounds are the reference for the step positions: a
  // step that is waiting lies to the right of `box.xMax`.
  const Bounds box = findByName(*layer, "uploadSheetBox")->contentBounds();
  const ScreenFrame& s = frame.look.screen;
  EXPECT_FLOAT_EQ(box.width(), s.right - s.left - 20);
  EXPECT_FLOAT_EQ(box.height(), 205);
  EXPECT_FLOAT_EQ(box.yMin, frame.look.contentTop + 50);
  auto prompt = [&] { return static_cast<Text*>(findByName(*sheet().layer(), "newUploadPrompt"))->text(); };
  EXPECT_EQ(prompt(), NewUploadSheet::kPrivacyPrompt);
  DisplayObject* privacy = findByName(*layer, "newUploadPrivacyStep");
  DisplayObject* source = findByName(*layer, "newUploadSourceStep");
  // Both steps exist from the start. The inactive one is kept transparent and out of place, so
  // moving between them is an animation of the same two objects.
  EXPECT_FLOAT_EQ(source->alpha(), 0);
  EXPECT_GE(findByName(*layer, "takeImage")->contentBounds().xMin, box.xMax) << "waiting beyond the box";

  tapIn(layer, "Friends");
  EXPECT_EQ(sheet().privacyType(), 2);
  EXPECT_EQ(prompt(), NewUploadSheet::kSourcePrompt);
  // The choice and the prompt change with the tap, while the movement is only partway at 100: the
  // privacy step is still visible but already shifted left. At 250 the source step has fully taken
  // its place.
  h.advance(100);
  EXPECT_GT(privacy->alpha(), 0);
  EXPECT_LT(privacy->x(), 0);
  h.advance(150);
  EXPECT_FLOAT_EQ(privacy->alpha(), 0);
  EXPECT_FLOAT_EQ(source->alpha(), 1);
  EXPECT_FLOAT_EQ(source->x(), 0);

  back();  // to the privacy step
  EXPECT_TRUE(sheet().isOpen());
  // Going back a step forgets the privacy at once, before the slide ends, so a source can never be
  // used with a choice the user has withdrawn.
  EXPECT_EQ(sheet().privacyType(), std::nullopt);
  EXPECT_EQ(prompt(), NewUploadSheet::kPrivacyPrompt);
  h.advance(250);
  EXPECT_FLOAT_EQ(privacy->x(), 0);
  EXPECT_FLOAT_EQ(source->alpha(), 0);

  back();  // closes: open until the fade ends, and a Back meanwhile stays
  h.advance(150);
  EXPECT_TRUE(sheet().isOpen());
  back();
  // The fade takes 200: 150 and 49 make 199, still open, and one more closes it. The Back pressed
  // at 150 neither restarts the fade nor falls through to leave the screen.
  h.advance(49);
  EXPECT_TRUE(sheet().isOpen());
  EXPECT_EQ(h.currentScreen(), kUploadsManagerScene);
  h.advance(1);
  EXPECT_FALSE(sheet().isOpen());
  EXPECT_EQ(findByName(manager().view(), "uploadSheetLayer"), nullptr) << "the layer went";
  EXPECT_EQ(h.currentScreen(), kUploadsManagerScene);

  back();  // the third leaves
  h.advance(500);
  EXPECT_EQ(h.currentScreen(), kSettingsScene);
  EXPECT_TRUE(uploads(h).empty());
}

TEST_F(UploadSheetsTest, ATouchOutsideTheBoxClosesAtEitherStepAndClearsThePrivacy) {
  // Both passes end with the same touch outside; the second first picks Private, so there is a
  // privacy value to clear.
  for (bool sourceStep : {false, true}) {
    SCOPED_TRACE(sourceStep);
    UploadManagerFixture f;
    f.addUpload(1, "pic", 1, 1);
    f.openMode(0);
    UploadManagerScene& m = *f.find();
    m.seams().showNewUploadSheet();
    f.h.advance(250);
    Group* layer = m.newUploadSheet().layer();
    if (sourceStep) {
      Bounds b = findByName(*layer, "Private")->contentBounds();
      f.h.app().tap(b.xMin + 5, b.yMin + 5);
      f.h.advance(250);
      ASSERT_EQ(m.newUploadSheet().privacyType(), 3);
    }
    const Bounds box = findByName(*layer, "uploadSheetBox")->contentBounds();
    // The box must swallow touches on its empty parts. Without this check, a sheet that closed on
    // any touch would pass the rest of the test.
    f.h.app().tap(box.xMin + 3, box.yMax - 3);  // inside the box, on no button
    f.h.advance(250);
    ASSERT_TRUE(m.newUploadSheet().isOpen());
    // Beside the box, over the picture's tile.
    f.h.app().tap(f.frame.look.screen.left + 4, box.yMin + 30);
    f.h.advance(250);
    EXPECT_FALSE(m.newUploadSheet().isOpen());
    EXPECT_EQ(m.newUploadSheet().privacyType(), std::nullopt);
    // The additional wait gives a viewer wrongly opened by the picture's tile time to appear,
    // which would change the current screen.
    f.h.advance(300);
    EXPECT_EQ(f.h.currentScreen(), kUploadsManagerScene) << "the tile beneath was not touched";
  }
}

// What each source sends: a picture's file and privacy, a video's file and duration; a cancel, a
// missing duration or a location that is no local file sends nothing and stays at the source step.
TEST_F(UploadSheetsTest, EachSourceUploadsOnlyWhatItCapturedInThisAction) {
  // The captures' sources are this fixture's files; the video's location is percent-encoded.
  const std::string video = fileLocation(h.documentsPath("clip one.mp4"));
  // Guards the test itself: if the location held no escape, the video case would pass even without
  // decoding it to find the file.
  ASSERT_NE(video.find("%20"), std::string::npos);
  struct Case {
    const char* name;
    const char* privacy;
    const char* source;
    std::function<void(test::ScriptedMedia&)> script;
    // The parts sent, or empty when nothing may be sent.
    std::map<std::string, std::string> sent;
  };
  // The refused videos differ from the accepted one in a single respect each: a duration of 0, a
  // location with another scheme, or a file scheme with nothing after it. The lambdas refer to `h`
  // and `video` of the enclosing test and run within the loop below.
  Case cases[] = {
      {"camera picture",
       "Friends",
       "takeImage",
       [&](auto& m) { m.camera.pushPicture(h.documentsPath("source.jpg")); },
       {{"privacyType", "2"}, {"mediaType", "1"}}},
      {"camera cancelled", "Friends", "takeImage", [](auto& m) { m.camera.pushPictureCancel(); }, {}},
      {"video",
       "Private",
       "recordVideo",
       [&](auto& m) { m.camera.pushVideo(video, 7); },
       {{"privacyType", "3"}, {"mediaType", "3"}, {"recordingDuration", "7"}, {"fileData", "VIDEODATA"}}},
      {"video cancelled", "Private", "recordVideo", [](auto& m) { m.camera.pushVideoCancel(); }, {}},
      {"video without a duration",
       "Private",
       "recordVideo",
       [&](auto& m) { m.camera.pushVideo(video, 0); },
       {}},
      {"video elsewhere",
       "Private",
       "recordVideo",
       [&](auto& m) { m.camera.pushVideo("content://media/clip one.mp4", 7); },
       {}},
      {"video of no path", "Private", "recordVideo", [](auto& m) { m.camera.pushVideo("file://", 7); }, {}},
      {"library pick",
       "Public",
       "uploadImage",
       [&](auto& m) { m.photos.pushPicture(h.documentsPath("source.jpg")); },
       {{"privacyType", "1"}, {"mediaType", "1"}}},
      {"library cancelled", "Public", "uploadImage", [](auto& m) { m.photos.pushCancel(); }, {}},
      {"no library", "Public", "uploadImage", [](auto& m) { m.photos.setHasPhotoLibrary(false); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UploadManagerFixture f;
    // An earlier picture is still there: only this action's capture may be sent.
    f.h.writeDocument("newUploadImage.jpg", "EARLIER");
    // Scripting comes before the screen opens, so the answers and the absence of a photo library
    // are in place by the time the source is tapped.
    c.script(f.h.media());
    f.openMode(0);
    UploadManagerScene& m = *f.find();
    pickSource(f, c.privacy, c.source);
    const std::vector<int> sent = uploads(f.h);
    // An empty map stands for a refusal. The sheet must then stay at its source step, so the user
    // can try again without choosing the privacy anew.
    if (c.sent.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(m.newUploadSheet().isOpen());
      EXPECT_TRUE(m.newUploadSheet().atSourceStep());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    const std::string body = f.h.http().request(sent[0]).body;
    // Only the parts listed are compared. For pictures the file content is not listed; the check
    // below covers it by making sure the older document's bytes were not used.
    for (const auto& [key, value] : c.sent) EXPECT_EQ(formPart(body, key), value) << key;
    EXPECT_EQ(body.find("EARLIER"), std::string::npos) << "the earlier picture is not sent";
    if (std::string(c.source) == "recordVideo") {
      // Recording is asked for exactly once, limited to 300 seconds and in low quality.
      ASSERT_EQ(f.h.media().camera.requests().size(), 1u);
      EXPECT_EQ(f.h.media().camera.requests()[0].maxSeconds, 300);
      EXPECT_EQ(f.h.media().camera.requests()[0].quality, VideoQuality::Low);
    }
    EXPECT_NE(f.frame.uploads.badge, nullptr);
    // The upload starts while the sheet is still fading: after 199 it is open, and after 200 it is
    // gone, the same length as when closed by Back.
    f.h.advance(199);
    EXPECT_TRUE(m.newUploadSheet().isOpen()) << "closing";
    f.h.advance(1);
    EXPECT_FALSE(m.newUploadSheet().isOpen());
  }
}

// A failed capture or pick is told with its reason and leaves the sheet at its source step.
TEST_F(UploadSheetsTest, AFailedCaptureOrPickIsToldAndLeavesTheSheetAsItWas) {
  const std::string missing = h.documentsPath("missing.jpg");
  struct Case {
    const char* source;
    std::function<void(test::ScriptedMedia&)> script;
    std::string alert;
  } cases[] = {
      {"takeImage", [&](auto& m) { m.camera.pushPicture(missing); }, "Camera Error: cannot open " + missing},
      {"recordVideo", [](auto& m) { m.camera.pushVideoFailure("The camera could not record."); },
       "Camera Error: The camera could not record."},
      {"uploadImage", [&](auto& m) { m.photos.pushPicture(missing); },
       "Photo Library Error: cannot open " + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    UploadManagerFixture f;
    c.script(f.h.media());
    f.openMode(0);
    pickSource(f, "Public", c.source);
    auto alert = f.h.native().topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ((alert->title() + ": " + alert->message()).rfind(c.alert, 0), 0u)
        << alert->title() << ": " << alert->message();
    EXPECT_TRUE(uploads(f.h).empty());
    EXPECT_TRUE(f.find()->newUploadSheet().atSourceStep());
  }
}

// The camera's own video stays while the library's upload runs and goes once it has ended.
TEST_F(UploadSheetsTest, ACapturedVideoIsRemovedOnceItsUploadHasEnded) {
  const std::string capture = h.documentsPath("videoCapture1.mp4");
  h.writeDocument("videoCapture1.mp4", "VIDEODATA");
  h.media().camera.pushOwnVideo(capture, 5);
  openMode(0);
  pickSource(*this, "Public", "recordVideo");
  const std::vector<int> sent = uploads(h);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(formPart(h.http().request(sent[0]).body, "fileData"), "VIDEODATA");
  EXPECT_TRUE(files::exists(capture));
  ASSERT_TRUE(h.http().respond(
      sent[0], 200, R"({"status":1,"serverid":40,"uploadID":"v40","privacyType":1,"uploadType":3})"));
  EXPECT_FALSE(files::exists(capture));
}

TEST_F(UploadSheetsTest, APickStillOpenWhenTheScreenGoesNeverAnswersIt) {
  openMode(0);
  pickSource(*this, "Public", "uploadImage");
  // No answer was scripted, so the pick hangs open. This makes sure of that before the screen is
  // left; otherwise the test would say nothing about late answers.
  ASSERT_TRUE(h.media().photos.waiting());
  sceneOpen(frame, kSettingsScene);
  h.advance(1000);
  ASSERT_EQ(find(), nullptr) << "removed once left";
  EXPECT_FALSE(h.media().photos.waiting()) << "the pick ended with its screen";
  // The answer comes after the screen was removed. Delivering it would call into a destroyed
  // object, and no upload may result.
  h.media().photos.pushPicture(h.documentsPath("source.jpg"));
  h.settle();
  EXPECT_TRUE(uploads(h).empty());
}

TEST_F(UploadSheetsTest, FreeingMemoryBeforeAnUploadEmptiesTheGridsUntilTheUploadReloadsThem) {
  std::vector<std::string> console;
  // The handler keeps a reference to the local vector, so it is usable only while this test body
  // runs.
  h.platform().console = [&](const std::string& line) { console.push_back(line); };
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    frame.options.globalOptions["debugClearMemoryOnUploadSelection"] = on;
    // Cleared per pass, so the line searched for below must come from this pass and carry this
    // value of the option.
    console.clear();
    openMode(0);
    ASSERT_EQ(shownIds().size(), 3u);
    // A cancelled capture leaves the sheet at its source step and sends nothing, so what the grids
    // and screens show afterwards is the effect of the option alone.
    h.media().camera.pushPictureCancel();
    pickSource(*this, "Friends", "takeImage");
    EXPECT_NE(
        std::find(console.begin(), console.end(), "debugClearMemoryOnUploadSelection: " + std::to_string(on)),
        console.end());
    EXPECT_EQ(h.scenes().isLoaded(kSettingsScene), on == 0) << "every other screen goes";
    EXPECT_EQ(manager().shownGrid().rowCount(), on == 1 ? 0 : 1);
    EXPECT_EQ(manager().otherGrid().rowCount(), 0);
    // The first pass unwinds fully: one Back to the privacy step, one to close the sheet, and
    // after its fade one to leave. The second pass skips this, because the rest of the test goes
    // on from its open sheet and emptied grids.
    if (on == 0) {
      back();
      back();
      h.advance(500);
      back();
      h.advance(500);
      ASSERT_EQ(find(), nullptr);
    }
  }
  // The picture taken now goes up; its stored reply brings the Friends tab back.
  h.media().camera.pushPicture(h.documentsPath("source.jpg"));
  // The sheet still holds Friends from the second pass, so tapping the source again is enough to
  // upload with privacy 2.
  tapIn(sheet().layer(), "takeImage");
  h.settle();
  ASSERT_EQ(uploads(h).size(), 1u);
  // Sending the form does not refill the grid; that waits for the service's reply.
  EXPECT_TRUE(shownIds().empty());
  // The reply describes the stored upload. Its privacy 2 moves the screen from the Public to the
  // Friends tab, and serverid 9 places it before friendsPic, which has 2.
  h.reply(uploads(h)[0], {{"status", 1},
                          {"datatype", "uploadMedia"},
                          {"serverid", 9},
                          {"uploadID", "newPic"},
                          {"privacyType", 2},
                          {"uploadType", 1},
                          {"recordingDuration", 0}});
  h.advance(300);
  EXPECT_EQ(manager().currentUploadTab(), 2);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"newPic", "friendsPic"}));
}

TEST_F(UploadSheetsTest, TheOptionsSheetFitsItsMediaType) {
  struct Case {
    int tile;
    const char* id;
    float height;
    bool mainImageButton;
  } cases[] = {{2, "pubOld", 270, true}, {1, "pubVideo", 230, false}, {0, "pubAudio", 230, false}};
  openMode(0);
  for (const Case& c : cases) {
    // One screen serves all three cases, so each pass must close its sheet before the next badge
    // can be tapped.
    SCOPED_TRACE(c.id);
    tapTile(c.tile, Spot::OptionsBadge);
    h.advance(250);
    ASSERT_TRUE(options().isOpen());
    EXPECT_EQ(options().subject(), c.id);
    Group* layer = options().layer();
    const Bounds box = findByName(*layer, "uploadSheetBox")->contentBounds();
    const ScreenFrame& s = frame.look.screen;
    EXPECT_FLOAT_EQ(box.width(), s.right - s.left - 130);
    EXPECT_FLOAT_EQ(box.height(), c.height);
    // A picture alone offers the profile image button, and its box is 40 taller than the 230 used
    // for audio and video.
    EXPECT_EQ(findByName(*layer, "Set as Main Profile Image") != nullptr, c.mainImageButton);
    const Bounds del = findByName(*layer, "Delete Upload")->contentBounds();
    const Bounds cancel = findByName(*layer, "Cancel")->contentBounds();
    // Delete Upload ends flush with the left and bottom edges of the box and Cancel with the right
    // edge, so a change of width or height has to move the buttons along.
    EXPECT_FLOAT_EQ(del.xMin, box.xMin);
    EXPECT_FLOAT_EQ(cancel.xMax, box.xMax);
    EXPECT_FLOAT_EQ(del.yMax, box.yMax);
    EXPECT_EQ(options().segments()->selectedIndex(), 0) << "the tab shown";
    const Bounds preview = findByName(*layer, "uploadOptionsPreview")->contentBounds();
    EXPECT_FLOAT_EQ(preview.width(), 100);
    EXPECT_GT(preview.yMin, box.yMin);
    back();  // Back closes it and stays
    h.advance(250);
    EXPECT_FALSE(options().isOpen());
    EXPECT_EQ(h.currentScreen(), kUploadsManagerScene);
  }
  // Opening and dismissing the sheets, even with the current privacy preselected, must not count
  // as a change.
  EXPECT_EQ(h.countRequests("changeMediaPrivacyType") + h.countRequests("deleteMedia"), 0);
}

// The library's tabs and the options sheet's privacy segments label in the standard font, at 13.
TEST_F(UploadSheetsTest, SegmentLabelsAre13InTheStandardFont) {
  frame.look.fontStandard = kSystemFont;  // as the system-font setting makes it
  auto labelFonts = [](const SegmentedControl& c) {
    std::vector<std::string> fonts;
    for (const ObjectPtr& child : c.children())
      if (auto* t = dynamic_cast<const Text*>(child.get()))
        fonts.push_back(t->font() + " " + std::to_string(static_cast<int>(t->size())));
    return fonts;
  };
  const std::vector<std::string> standard(3, std::string(kSystemFont) + " 13");
  UploadManagerScene& s = openMode(0);
  EXPECT_EQ(labelFonts(s.tabs()), standard);
  tapTile(2, Spot::OptionsBadge);
  h.advance(250);
  ASSERT_TRUE(options().isOpen());
  EXPECT_EQ(labelFonts(*options().segments()), standard);
}

TEST_F(UploadSheetsTest, TheOptionsActOnTheirUploadAndClose) {
  openMode(0);
  // "Friends" on a Public upload moves it: the Public tab reloads without it, both counts change.
  tapTile(2, Spot::OptionsBadge);
  h.advance(250);
  SegmentedControl& seg = *options().segments();
  // Half the width falls in the middle of the second of three segments, which is Friends.
  Point p = seg.localToContent({seg.localBounds().width() / 2, 10});
  h.app().tap(p.x, p.y);
  // The store, the rows and the labels are checked before the clock moves, so the change does not
  // wait for the sheet to fade out.
  EXPECT_EQ(storedPrivacy("pubOld"), 2);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"pubAudio", "pubVideo"}));
  EXPECT_EQ(tabLabels(), (std::vector<std::string>{"Public (2)", "Friends (2)", "Private (2)"}));
  ASSERT_GE(h.findRequest("changeMediaPrivacyType"), 0);
  EXPECT_EQ(h.requestJson(h.findRequest("changeMediaPrivacyType"))["newPrivacyType"], 2);
  h.advance(250);
  EXPECT_FALSE(options().isOpen());

  // "Delete Upload" at once, without a question; "Set as Main Profile Image" in the Friends tab.
  tapTile(1, Spot::OptionsBadge);
  h.advance(250);
  // With pubOld gone from the Public tab, pubVideo is still at index 1, behind pubAudio.
  tapIn(options().layer(), "Delete Upload");
  EXPECT_EQ(storedPrivacy("pubVideo"), -1);
  EXPECT_EQ(h.requestJson(h.findRequest("deleteMedia"))["accessid"], "pubVideo");
  EXPECT_EQ(frame.platform.native.alertCount(), 0u);
  h.advance(250);
  showTab(2);
  // The Friends tab now holds the moved pubOld too; friendsPic comes first because its serverid 2
  // is higher than 1.
  ASSERT_EQ(shownIds(), (std::vector<std::string>{"friendsPic", "pubOld"}));
  tapTile(0, Spot::OptionsBadge);
  h.advance(250);
  EXPECT_EQ(options().segments()->selectedIndex(), 1) << "the tab shown";
  tapIn(options().layer(), "Set as Main Profile Image");
  EXPECT_EQ(frame.session.globalUser.profileimageid, "friendsPic");
  EXPECT_EQ(storedPrivacy("friendsPic"), 1);
  EXPECT_EQ(h.requestJson(h.findRequest("setMainProfileImage"))["accessid"], "friendsPic");
  h.advance(250);

  // "Cancel" changes nothing.
  tapTile(0, Spot::OptionsBadge);
  // friendsPic became Public above, so this sheet belongs to pubOld, the upload left in the
  // Friends tab.
  h.advance(250);
  // Counted with the sheet already open, so only requests caused by Cancel would show up as a
  // difference.
  const int sent = h.http().count();
  tapIn(options().layer(), "Cancel");
  h.advance(250);
  EXPECT_FALSE(options().isOpen());
  EXPECT_EQ(h.http().count(), sent);
}

TEST_F(UploadSheetsTest, AVideoTilePlaysInPlaceAndLeavingStopsIt) {
  openMode(0);
  auto tileText = [&] {
    Group* tile = drawnUploadTile(manager().shownGrid(), 1);
    auto* t = tile ? dynamic_cast<Text*>(findByName(*tile, kUploadTileLength)) : nullptr;
    return t ? t->text() : "<none>";
  };
  auto spinning = [&] {
    auto* s = dynamic_cast<Spinner*>(
        findByName(*drawnUploadTile(manager().shownGrid(), 1), kUploadTileVideoSpinner));
    return s && s->isVisible() && s->isRunning();
  };
  // The stored 65 seconds are shown as one minute and five seconds.
  EXPECT_EQ(tileText(), "(1:05)");
  tapTile(1);
  EXPECT_EQ(tileText(), "Loading");
  EXPECT_TRUE(spinning());
  EXPECT_EQ(manager().shownTiles()[1].videoActive, 1);
  const int download = h.http().findPending("mediaid=pubVideo");
  ASSERT_GE(download, 0);
  // Thumbnails are downloads too; the absence of `imagetype` in the address shows that this one
  // asks for the video itself.
  EXPECT_EQ(h.http().request(download).url.find("imagetype"), std::string::npos);
  ASSERT_TRUE(h.http().respond(download, 200, "MP4"));
  EXPECT_EQ(tileText(), "Playing");
  // The player is given the cached file, not the address, which is why playback begins only after
  // the download has been answered.
  ASSERT_EQ(h.media().video.played(), std::vector<std::string>{h.cachesPath("pubVideo.mp4")});
  h.media().video.close();  // the end of playback stops it
  EXPECT_EQ(tileText(), "(1:05)");
  EXPECT_FALSE(spinning());
  EXPECT_EQ(manager().shownTiles()[1].videoActive, 0);

  // Cached now: plays at once. Leaving the screen stops it and closes the player.
  tapTile(1);
  // No reply is needed this time. The label goes straight to "Playing" because the first download
  // left the file in the cache.
  EXPECT_EQ(tileText(), "Playing");
  EXPECT_EQ(h.media().video.played().size(), 2u);
  back();
  h.advance(500);
  EXPECT_FALSE(h.media().video.isShowing());
  // The first playback ended by the player's own close, so the single silent close counted here is
  // the one made by leaving the screen.
  EXPECT_EQ(h.media().video.closedSilently(), 1);
}

TEST_F(UploadSheetsTest, AVideoStillLoadingWhenItsTabIsReloadedPlaysNothing) {
  // Serverid 7 is the highest in the Public tab, so this upload becomes tile 0 and pushes pubVideo
  // from tile 1 to tile 2.
  addUpload(7, "../escape", 1, 3, 3);  // an id that may not name a file
  openMode(0);
  ASSERT_EQ(shownIds().front(), "../escape");
  tapTile(0);
  EXPECT_EQ(h.http().findPending("escape"), -1) << "never fetched";
  tapTile(2);  // pubVideo
  const int download = h.http().findPending("mediaid=pubVideo");
  ASSERT_GE(download, 0);
  // Reloading replaces the rows while the download is still pending, so the reply that follows
  // belongs to a tile state that no longer exists and must neither start the player nor mark the
  // new tile active.
  manager().loadUploads(1, 0);  // as the upload hook or a change does
  h.http().respond(download, 200, "MP4");
  EXPECT_TRUE(h.media().video.played().empty());
  EXPECT_EQ(manager().shownTiles()[2].videoActive, 0);
}

}  // namespace
}  // namespace qv::app::testing
