// The profile editor: the values it saves and shows, each section's Edit and Remove with their
// requests, the location's reply, the picker, the round trip through the uploads library, Back,
// and the removal after Back, on the manual clock.
#include <gtest/gtest.h>

#include <vector>

#include "app/people/profile_editor_values.h"
#include "platform/native/keyboard_panel.h"
#include "platform/system/console.h"
#include "profile_editor_fixture.h"

namespace qv::app::testing {
namespace {

// These run without the fixture because the value functions take plain JSON and need no frame. The
// user's fields can hold a number, a numeric string or null, so each table mixes those forms.
TEST(ProfileEditorValues, TheSavedMessageTheShownTextsAndThePickersStart) {
  // Empty, null and exactly one space all become the placeholder text. Two spaces are kept as
  // typed, so the rule is not a general trim.
  const std::pair<json, std::string> messages[] = {
      {"", kNoProfileMessage}, {nullptr, kNoProfileMessage}, {" ", kNoProfileMessage}, {"  ", "  "},
      {"Hi all", "Hi all"},
  };
  for (const auto& [in, out] : messages) EXPECT_EQ(profileMessageToSave(in), out) << in;

  // Only 1 and "1" give Male. Each other value here falls through to Female, including 0, null and
  // the word "Male" itself, so the label cannot be fed back in as a code.
  const std::pair<json, std::string> sexes[] = {{1, "Male"},       {"1", "Male"}, {2, "Female"},
                                                {"2", "Female"},   {0, "Female"}, {nullptr, "Female"},
                                                {"Male", "Female"}};
  for (const auto& [in, out] : sexes) EXPECT_EQ(sexLabel(in), out) << in;
  EXPECT_EQ(ageSexText(30, 1), "30 - Male");
  EXPECT_EQ(ageSexText("41", "2"), "41 - Female");
  EXPECT_EQ(ageSexText(nullptr, 1), "Male") << "no age: the sex alone";

  // The start age is held to 13 through 99: 5 becomes 13 and 150 becomes 99, while "45" is read as
  // 45. Null or unreadable text starts at 18. Row 0 is Male and row 1 is Female, so a null sex
  // starts on row 1.
  struct Start {
    json age, sex;
    int expectedAge, expectedRow;
  } starts[] = {{30, 1, 30, 0},  {"45", "1", 45, 0},        {13, 2, 13, 1},   {99, 2, 99, 1}, {5, 2, 13, 1},
                {150, 1, 99, 0}, {nullptr, nullptr, 18, 1}, {"old", 1, 18, 0}};
  for (const Start& s : starts) {
    AgeSexPick p = ageSexPickerStart(s.age, s.sex);
    EXPECT_EQ(p.age, s.expectedAge) << s.age;
    EXPECT_EQ(p.sexRow, s.expectedRow) << s.sex;
  }
}

TEST_F(ProfileEditorTest, TheSectionsStackFromTheContentTopWithTheUsersValues) {
  open();
  EXPECT_EQ(sections().top(ProfileSection::Image), f.look.contentTop);
  // The Image section is 128 tall here, and the sections below it are checked relative to their
  // neighbours because their height depends on their text.
  EXPECT_EQ(sections().bottom(ProfileSection::Image), f.look.contentTop + 128);
  // Subtracting 1 from the enum value gives the section above, so this check needs the enumerators
  // to be consecutive and in screen order, with Image first.
  for (ProfileSection s : {ProfileSection::Message, ProfileSection::Location, ProfileSection::AgeSex})
    EXPECT_EQ(sections().top(s), sections().bottom(static_cast<ProfileSection>(static_cast<int>(s) - 1)));
  EXPECT_EQ(text(ProfileSection::Message), "Hello there");
  EXPECT_EQ(text(ProfileSection::Location), "Seattle, WA");
  EXPECT_EQ(text(ProfileSection::AgeSex), "30 - Male");
  // Age and Sex can be edited but not removed. The fixture's `remove` dereferences this area, so
  // it must not be called for this section.
  EXPECT_EQ(sections().removeArea(ProfileSection::AgeSex), nullptr);
  EXPECT_EQ(scene().header().titleText->text(), "Profile Manager");
}

TEST_F(ProfileEditorTest, MessageSavesAndRemoveSendAndShowTheRuleText) {
  open();
  // Remove does not send an empty string: the placeholder itself is sent, shown and kept in the
  // session, just as when an empty message is saved.
  remove(ProfileSection::Message);
  EXPECT_EQ(lastRequest("changeProfileMessage")["newProfileMessage"], kNoProfileMessage);
  EXPECT_EQ(text(ProfileSection::Message), kNoProfileMessage);
  EXPECT_EQ(f.session.globalUser.profileMessage, kNoProfileMessage);

  const std::pair<std::string, std::string> saves[] = {{"", kNoProfileMessage},
                                                       {" ", kNoProfileMessage},
                                                       {"  ", "  "},
                                                       {"Off to the hills", "Off to the hills"}};
  // Requests from earlier rounds stay recorded, so `lastRequest` has to find the newest one for
  // each expected value to match. Each round also opens a new sheet, since Save closed the
  // previous one.
  for (const auto& [typed, saved] : saves) {
    edit(ProfileSection::Message);
    ASSERT_NE(scene().textSheet(), nullptr);
    EXPECT_TRUE(scene().textSheet()->field()->hasFocus());
    saveInSheet(typed);
    EXPECT_EQ(scene().textSheet(), nullptr) << "Save closes the sheet";
    EXPECT_EQ(lastRequest("changeProfileMessage")["newProfileMessage"], saved) << "[" << typed << "]";
    EXPECT_EQ(text(ProfileSection::Message), saved);
  }
  // One request from Remove and four from the saves: even a message that ends up as the
  // placeholder is sent.
  EXPECT_EQ(h.countRequests("changeProfileMessage"), 5);
  EXPECT_EQ(f.store.globalDB, std::nullopt) << "the store is not touched";
}

TEST_F(ProfileEditorTest, ALocationShowsUpdatingThenTheServicesTextAndTheSectionBelowFollows) {
  open();
  const float ageTop = sections().top(ProfileSection::AgeSex);
  edit(ProfileSection::Location);
  ASSERT_NE(scene().textSheet(), nullptr);
  EXPECT_TRUE(scene().textSheet()->field()->isNumeric());
  EXPECT_EQ(h.platform().native.keyboardPanel()->layout(), KeyboardLayout::Number) << "the number pad";
  saveInSheet("97201");
  EXPECT_EQ(text(ProfileSection::Location), kUpdatingLocation);
  int sent = h.findRequest("saveProfileLocation");
  EXPECT_EQ(h.requestJson(sent)["newLocation"], "97201");
  const std::string longPlace =
      "Portland, Oregon, in the valley of the Willamette river where it meets the Columbia, USA";
  h.reply(sent, {{"status", 1}, {"datatype", "saveProfileLocation"}, {"locationText", longPlace}});
  EXPECT_EQ(text(ProfileSection::Location), longPlace);
  EXPECT_EQ(f.session.globalUser.profileLocation, longPlace);
  EXPECT_GT(sections().top(ProfileSection::AgeSex), ageTop) << "two lines push Age and Sex down";
  EXPECT_EQ(sections().top(ProfileSection::AgeSex), sections().bottom(ProfileSection::Location));

  // Remove sends "0"; a refusal's text is still taken.
  remove(ProfileSection::Location);
  EXPECT_EQ(text(ProfileSection::Location), kUpdatingLocation);
  sent = h.findRequest("saveProfileLocation");
  EXPECT_EQ(h.requestJson(sent)["newLocation"], "0");
  h.reply(sent, {{"status", 0}, {"datatype", "saveProfileLocation"}, {"locationText", ""}});
  EXPECT_EQ(text(ProfileSection::Location), "");
  EXPECT_EQ(sections().top(ProfileSection::AgeSex), ageTop);
}

TEST_F(ProfileEditorTest, OnlyTheLatestLocationSaveCountsAndItsReplyOutlivesTheEditor) {
  open();
  edit(ProfileSection::Location);
  saveInSheet("10001");
  // The index must be kept before the second save, because the same lookup afterwards gives the
  // newer request.
  const int first = h.findRequest("saveProfileLocation");
  edit(ProfileSection::Location);
  saveInSheet("12");
  const int second = h.findRequest("saveProfileLocation");
  h.reply(first, {{"status", 1}, {"datatype", "saveProfileLocation"}, {"locationText", "New York, NY"}});
  EXPECT_EQ(text(ProfileSection::Location), kUpdatingLocation) << "an earlier save's reply is not taken";

  // Back at once: the editor goes, the reply still sets the location. A reply without
  // `locationText` puts back the location from before that save.
  f.screenSlots.globalBackKeyFunction();
  // 500 ms covers both the slide back and the delayed removal of the editor, so the reply below
  // arrives when no scene is left to receive it.
  h.advance(500);
  EXPECT_EQ(found(), nullptr);
  h.reply(second, {{"status", 0}, {"datatype", "saveProfileLocation"}});
  // Saving writes Updating... into the session at once. The second save therefore remembers that
  // text as the previous location, and not "Seattle, WA", which the first save had already
  // replaced.
  EXPECT_EQ(f.session.globalUser.profileLocation, kUpdatingLocation)
      << "the location before the second save was the first save's Updating...";

  open();
  edit(ProfileSection::Location);
  saveInSheet("98101");
  f.screenSlots.globalBackKeyFunction();
  h.advance(500);
  // An assert, because the check below only means something if the editor is gone: the reply must
  // then reach the session without going through the scene.
  ASSERT_EQ(found(), nullptr);
  h.reply(h.findRequest("saveProfileLocation"),
          {{"status", 1}, {"datatype", "saveProfileLocation"}, {"locationText", "Seattle, WA"}});
  EXPECT_EQ(f.session.globalUser.profileLocation, "Seattle, WA");
}

TEST_F(ProfileEditorTest, ThePickerStartsOnTheCurrentValuesAndSavesAgeAndSexCode) {
  // Stored as a string to show that the picker opens on 42 even when the age is not a JSON number.
  f.session.globalUser.profileAge = "42";
  open();
  edit(ProfileSection::AgeSex);
  AgeSexPickerSheet* picker = scene().picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->picker().value(0).label, "42");
  EXPECT_EQ(picker->picker().value(1).label, "Male");
  // Column 0 holds ages starting at 13, so index 0 means 13. Column 1 holds the sexes, and row 1
  // is sent as code 2, Female.
  picker->picker().setIndex(0, 0);
  picker->picker().setIndex(1, 1);
  tapMiddle(*findByName(*picker->view(), "editAgeSexSubmitButton"));
  EXPECT_EQ(scene().picker(), nullptr);
  json sent = lastRequest("saveProfileAgeSex");
  EXPECT_EQ(sent["newAge"], 13);
  EXPECT_EQ(sent["newSex"], 2);
  EXPECT_EQ(text(ProfileSection::AgeSex), "13 - Female");
  // The session is updated without waiting for a reply; none is given in this test.
  EXPECT_EQ(f.session.globalUser.profileAge, 13);
  EXPECT_EQ(f.session.globalUser.profileSex, 2);

  edit(ProfileSection::AgeSex);
  EXPECT_EQ(scene().picker()->picker().value(1).label, "Female");
  tapMiddle(*findByName(*scene().picker()->view(), "editAgeSexCancelButton"));
  EXPECT_EQ(scene().picker(), nullptr);
  // The count is still 1 from the earlier submit, so Cancel closes the picker without sending
  // anything.
  EXPECT_EQ(h.countRequests("saveProfileAgeSex"), 1);
}

TEST_F(ProfileEditorTest, APickInTheUploadsLibrarySetsThePictureOnceAndBackingOutChangesNothing) {
  f.session.globalUser.profileimageid = "old1";
  open();
  edit(ProfileSection::Image);
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "uploadsManager");
  EXPECT_EQ(h.screen("uploadsManager").enterParams["uploadManagerMode"], 3);
  // The library opens without a history entry, so the editor stays the latest one. The returns
  // below also use `noHistory`, which avoids a second entry for the editor.
  ASSERT_EQ(f.navigation.sceneHistory.back().sceneName, kProfileManagerScene) << "no entry for the library";
  // Well past the 200 ms after which Back would remove the editor. Opening the library is not
  // Back, so the scene must survive to receive the pick.
  h.advance(1000);
  ASSERT_NE(found(), nullptr) << "kept while the library shows";

  // Backing out: nothing sent. A change made elsewhere meanwhile shows on the way back.
  f.session.globalUser.profileMessage = "Changed elsewhere";
  // The library here only records its opening, so the test makes its return itself. Empty
  // parameters mean that nothing was picked.
  sceneOpen(f, kProfileManagerScene, json::object(), {.noHistory = true, .backward = true});
  h.advance(200);
  EXPECT_EQ(h.countRequests("setMainProfileImage"), 0);
  EXPECT_EQ(f.session.globalUser.profileimageid, "old1");
  EXPECT_EQ(text(ProfileSection::Message), "Changed elsewhere");

  edit(ProfileSection::Image);
  h.advance(200);
  // The pick travels back as the `newProfileImageID` parameter of the scene change. Entering the
  // editor with it sends one request and updates the session.
  sceneOpen(f, kProfileManagerScene, json{{"newProfileImageID", "pick42"}},
            {.noHistory = true, .backward = true});
  h.advance(200);
  EXPECT_EQ(h.countRequests("setMainProfileImage"), 1);
  EXPECT_EQ(lastRequest("setMainProfileImage")["accessid"], "pick42");
  EXPECT_EQ(f.session.globalUser.profileimageid, "pick42");

  // Removal stores the id "0", which stands for no picture, and the section then shows the bundled
  // default image.
  remove(ProfileSection::Image);
  EXPECT_EQ(f.session.globalUser.profileimageid, "0");
  EXPECT_EQ(h.countRequests("removeMainProfileImage"), 1);
  EXPECT_EQ(sections().picture()->file(), "assets/defaultProfileImage_GrayBG.png");
}

TEST_F(ProfileEditorTest, BackClosesASheetFirstThenLeavesAndTheEditorGoes200MsLater) {
  open();
  edit(ProfileSection::Message);
  // With a sheet open, Back is used up by closing it. The current screen stays the editor until
  // Back is pressed with nothing open.
  f.screenSlots.globalBackKeyFunction();
  EXPECT_EQ(scene().textSheet(), nullptr);
  EXPECT_FALSE(f.platform.native.isKeyboardShown());
  edit(ProfileSection::AgeSex);
  f.screenSlots.globalBackKeyFunction();
  EXPECT_EQ(scene().picker(), nullptr);
  EXPECT_EQ(h.currentScreen(), kProfileManagerScene);

  // Leaving by another way with a sheet open closes the sheet and its field.
  edit(ProfileSection::Location);
  sceneOpen(f, "mainScene");
  h.advance(200);
  EXPECT_FALSE(f.platform.native.isKeyboardShown());
  ASSERT_NE(found(), nullptr) << "kept: not left by Back";
  EXPECT_EQ(found()->textSheet(), nullptr);

  // `open` passes through the settings screen first, which makes settings the place that the title
  // bar's back button returns to.
  open();
  tapMiddle(*scene().header().titlebarBackButtonBackground);
  // The first 200 ms finish the slide. The removal delay is counted from there, so the editor
  // still exists after 199 more and is gone after the 200th, 400 ms after the tap.
  h.advance(200);
  EXPECT_EQ(h.currentScreen(), "settings");
  h.advance(199);
  EXPECT_NE(found(), nullptr);
  h.advance(1);
  h.settle();
  EXPECT_EQ(found(), nullptr);
}

TEST_F(ProfileEditorTest, ANetworkErrorIsOnlyWrittenToTheConsole) {
  open();
  std::vector<std::string> lines;
  setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  remove(ProfileSection::Message);
  h.http().fail(h.findRequest("changeProfileMessage"));
  remove(ProfileSection::Location);
  h.http().fail(h.findRequest("saveProfileLocation"));
  // The sink holds a reference to the local `lines`, so it must be cleared before the test
  // returns.
  setConsoleSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"dataRequest Network Error", "dataRequest Network Error"}));
  // A failed request does not roll anything back: the placeholder message stays, and the location
  // stays on Updating... because no reply came to replace it.
  EXPECT_EQ(text(ProfileSection::Message), kNoProfileMessage);
  EXPECT_EQ(text(ProfileSection::Location), kUpdatingLocation);
  EXPECT_EQ(f.platform.native.alertCount(), 0u);
}

}  // namespace
}  // namespace qv::app::testing
