// Profiles' upload lists, the three searches, and the user's changes to the own uploads and profile,
// with what other users see of them.
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

// Runs profile, search and upload requests against the service and checks what the acting user and
// other users get back. The tests sign in seeded users, change something as one of them and read
// the result as another, because a reply of status 1 alone doesn't show what others see. The
// helpers turn replies into plain ids or records, so a test can compare whole lists. They report a
// wrong status themselves but let the test go on, since they return values and GoogleTest's fatal
// assertions work only in void functions.
class PeopleTest : public ServiceFixture {
 protected:
  std::string uploadPicture(const Session& session, int privacy) {
    httplib::Result result = upload(session, 1, privacy, jpeg(64, 64));
    // A failed transfer gives a null value here. The lookup of "status" below turns null into an
    // object, so the check fails with a message and value() returns an empty id instead of
    // throwing.
    json reply = result ? json::parse(result->body, nullptr, false) : json();
    EXPECT_EQ(reply["status"], 1) << reply.dump();
    return reply.value("uploadID", std::string());
  }
  // Lists the uploads of the viewed user with the viewer's session, so the same viewed id can give
  // a different list for another viewer.
  std::vector<std::string> photoIds(const Session& viewer, int64_t viewed) {
    json reply = request(viewer, "openPhotoList", {{"vieweduserid", viewed}});
    EXPECT_EQ(reply["status"], 1) << reply.dump();
    std::vector<std::string> ids;
    for (const json& item : reply["data"]) ids.push_back(item["id"]);
    return ids;
  }
  // Keeps the order of the results, because the filter tests compare the order as well as the
  // members. Callers that don't care about order sort the ids first.
  std::vector<int64_t> found(const json& reply) {
    EXPECT_EQ(reply["status"], 1) << reply.dump();
    std::vector<int64_t> ids;
    for (const json& r : reply["data"]["searchResults"]) {
      ids.push_back(r["userid"]);
      EXPECT_TRUE(userRecord(reply["data"]["userData"], ids.back())) << "each result comes with its record";
    }
    return ids;
  }
  // The defaults let everyone through, youngest first. A test passes the fields it wants to
  // differ: update() replaces those keys and leaves the others, so {"sex": "2"} still searches
  // ages 13 to 99.
  json filters(json changes = json::object()) {
    json f = {{"onlineStatus", -1},     {"profileImage", "-1"}, {"sex", "%"},
              {"minAge", 13},           {"maxAge", 99},         {"orderBy", "profileage"},
              {"orderDirection", "ASC"}};
    f.update(changes);
    return f;
  }
  // Polls with all cursors at zero, so the record comes back whether or not it changed lately. The
  // record is returned as a copy because the pointer leads into the local reply. A user missing
  // from the reply gives null.
  json seenBy(const Session& viewer, int64_t other) {
    json reply = poll(viewer, 0, 0, 0);
    const json* record = userRecord(reply["userData"], other);
    return record ? *record : json();
  }
};

using Ids = std::vector<int64_t>;

// The owner, a friend and a stranger look at the same library, with one upload of privacy 2 and
// one of privacy 3 added to the seeded ones.
TEST_F(PeopleTest, APhotoListShowsWhatTheViewerMaySeeAsTexts) {
  Session demo = signIn("demo");
  Session alice = signIn("alice");  // demo's friend
  Session bob = signIn("bob");
  std::string friends = uploadPicture(demo, 2);
  std::string hidden = uploadPicture(demo, 3);
  // The length 12 is needed because the literal starts with zero bytes, and without it the string
  // would end up empty. The literal is split after \x18 because a hex escape takes in as many
  // digits as follow, and the "f" of "ftyp" is one.
  httplib::Result clip = upload(demo, 2, 4,
                                std::string("\0\0\0\x18"
                                            "ftyp3gp4",
                                            12) +
                                    std::string(64, 'a'),
                                "4");
  ASSERT_TRUE(clip);

  json reply = request(alice, "openPhotoList", {{"vieweduserid", demo.userid}});
  ASSERT_EQ(reply["status"], 1);
  EXPECT_EQ(reply["datatype"], "openPhotoList");
  // Without this check an empty list would pass the loop below with nothing tested.
  ASSERT_FALSE(reply["data"].empty());
  for (const json& item : reply["data"]) {
    EXPECT_TRUE(item["id"].is_string() && item["uploadType"].is_string() &&
                item["recordingDuration"].is_string())
        << item.dump();
    // The three fields are known to exist by now, so a size of 3 means the item carries nothing
    // else, such as its privacy.
    EXPECT_EQ(item.size(), 3u);
  }
  auto has = [](const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  // The same library is read three times, and the differences between the lists come from the
  // viewer alone.
  std::vector<std::string> own = photoIds(demo, demo.userid), friendView = photoIds(alice, demo.userid),
                           strangerView = photoIds(bob, demo.userid);
  EXPECT_TRUE(has(own, friends) && has(own, hidden)) << "the owner sees every library upload";
  EXPECT_EQ(own.size(), 7u) << "five seeded, two new; a conversation clip is not in the library";
  // Privacy 2 reaches the friend and privacy 3 doesn't. The stranger below gets neither.
  EXPECT_TRUE(has(friendView, friends) && !has(friendView, hidden));
  EXPECT_TRUE(!has(strangerView, friends) && !has(strangerView, hidden));
  // The exact count also catches a seeded upload shown to a stranger by mistake, which the two
  // checks by id would miss.
  EXPECT_EQ(strangerView.size(), 3u) << "the seeded public pictures and video";
  expectRefused(request(demo, "openPhotoList", {{"vieweduserid", 9999}}), "unknown user");
}

// Runs one table of accepted filters, with the expected order, and one of refused filters. Each
// accepted case is laid over the defaults of filters().
TEST_F(PeopleTest, FilterSearchesSelectAndOrderByTheServicesVocabulary) {
  Session demo = signIn("demo");
  // The session isn't needed, but the sign-in is: it makes alice the one match for "online only"
  // and puts her first in the order by last activity.
  signIn("alice");  // online now
  int64_t alice = userId("alice"), bob = userId("bob"), carol = userId("carol");
  struct Case {
    const char* what;
    // Fields to replace in the default filters; an empty object searches with the defaults.
    json changes;
    // Ids in the order the service must return them. By age that is carol 22, alice 27, bob 31,
    // and 25 to 30 leaves alice alone.
    Ids expected;
  };
  // Ages: alice 27, bob 31, carol 22; alice and carol are women; carol has no picture.
  const Case cases[] = {
      {"everyone but the searcher, youngest first", json::object(), {carol, alice, bob}},
      {"oldest first", {{"orderDirection", "DESC"}}, {bob, alice, carol}},
      {"women", {{"sex", "2"}}, {carol, alice}},
      {"men", {{"sex", "1"}}, {bob}},
      {"with a picture", {{"profileImage", "0"}}, {alice, bob}},
      {"online only", {{"onlineStatus", 0}}, {alice}},
      {"ages 25 to 30", {{"minAge", 25}, {"maxAge", 30}}, {alice}},
      {"minimum above maximum", {{"minAge", 40}, {"maxAge", 20}}, {}},
      {"last active first", {{"orderBy", "lastping"}, {"orderDirection", "DESC"}}, {alice, bob, carol}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(found(request(demo, "userSearch2", filters(c.changes))), c.expected) << c.what;

  // Each entry spoils one field of an otherwise valid filter, so the refusal can come from that
  // field only. Some have a good value of the wrong type: onlineStatus must be a number and
  // profileImage a text. The age 12 is one below the accepted 13.
  const json bad[] = {
      {{"onlineStatus", "0"}}, {{"onlineStatus", 1}}, {{"profileImage", 0}},     {{"sex", "3"}},
      {{"minAge", 12}},        {{"maxAge", "99"}},    {{"orderBy", "username"}}, {{"orderDirection", "up"}}};
  for (const json& b : bad) expectRefused(request(demo, "userSearch2", filters(b)), b.dump());
}

// Checks both searches before and after blocks are set, one in each direction, so the blocker and
// the blocked user are both covered.
TEST_F(PeopleTest, NameSearchAndActiveUsersLeaveOutTheIgnoredEitherWay) {
  Session demo = signIn("demo");
  Session bob = signIn("bob");
  Session alice = signIn("alice");
  // "AL" finds alice, so case doesn't matter. " o " finds bob and carol, so outer blanks are
  // dropped; demo has an "o" too but is the searcher. Blanks alone find nobody rather than
  // everybody.
  const std::pair<const char*, Ids> byName[] = {
      {"AL", {alice.userid}}, {" o ", {bob.userid, userId("carol")}}, {"   ", {}}, {"zzz", {}}};
  for (const auto& [text, expected] : byName) {
    Ids ids = found(request(demo, "usernameSearch2", {{"searchedUsername", text}}));
    // The order of a name search isn't under test. The expected ids are written in ascending order
    // to match the sorted result.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected) << "\"" << text << "\"";
  }
  json active = request(demo, "activeUsers");
  EXPECT_EQ(active["datatype"], "activeUsers");
  Ids online = found(active);
  std::sort(online.begin(), online.end());
  EXPECT_EQ(online, (Ids{alice.userid, bob.userid})) << "the searcher is not among them";

  // Bob blocks demo and demo blocks alice, so demo loses bob as the blocked side and alice as the
  // blocking side.
  ASSERT_EQ(request(bob, "addUserBlock", {{"blockedUser", demo.userid}})["status"], 1);
  ASSERT_EQ(request(demo, "addUserBlock", {{"blockedUser", alice.userid}})["status"], 1);
  EXPECT_EQ(found(request(demo, "activeUsers")), Ids{});
  // The text "b" would match bob, who is hidden because he blocked demo.
  EXPECT_EQ(found(request(demo, "usernameSearch2", {{"searchedUsername", "b"}})), Ids{});
  // Bob's own search leaves out demo, whom he blocked. It does include eve, who is missing from
  // demo's results in the filter test.
  EXPECT_EQ(found(request(bob, "userSearch2", filters())),
            (Ids{userId("carol"), alice.userid, userId("eve")}));
}

// Takes one picture from private to profile image, back to private and then to deletion, with
// alice's view read after each step. The steps build on each other, so their order matters.
TEST_F(PeopleTest, OwnUploadsChangeAndOthersSeeTheProfileFollow) {
  Session demo = signIn("demo");
  Session alice = signIn("alice");
  std::string picture = uploadPicture(demo, 3);
  std::string aliceOwn = profileImageOf("alice");
  // Read after the private upload, so that picture isn't in this count. The rise by one further
  // down can then come only from setMainProfileImage making it public.
  const int64_t before = seenBy(alice, demo.userid)["uploadCount"];

  json set = request(demo, "setMainProfileImage", {{"accessid", picture}});
  ASSERT_EQ(set["status"], 1);
  EXPECT_EQ(set["datatype"], "setMainProfileImage");
  EXPECT_EQ(seenBy(alice, demo.userid)["profileimageid"], picture);
  int64_t count = seenBy(alice, demo.userid)["uploadCount"];
  EXPECT_EQ(count, before + 1) << "a private picture made the profile image becomes public";

  ASSERT_EQ(request(demo, "changeMediaPrivacyType", {{"accessid", picture}, {"newPrivacyType", 3}})["status"],
            1);
  EXPECT_EQ(seenBy(alice, demo.userid)["uploadCount"], count - 1) << "a private upload is not counted";

  ASSERT_EQ(request(demo, "deleteMedia", {{"accessid", picture}})["status"], 1);
  EXPECT_EQ(seenBy(alice, demo.userid)["profileimageid"], "0") << "the deleted picture leaves the profile";
  // Asks with the owner's own id and token, so the 404 can't be a matter of missing rights.
  httplib::Result gone = get(
      kMediaEndpoint, {{"userid", std::to_string(demo.userid)}, {"token", demo.token}, {"mediaid", picture}});
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 404) << "a deleted upload is no longer served, not even to its owner";

  struct Refused {
    const char* what;
    const char* subaction;
    json fields;
  };
  // This clip belongs to demo. The cases that use it are therefore refused for its kind or for the
  // privacy value, not for its owner.
  httplib::Result clip = upload(demo, 2, 1, std::string(64, 'a'), "3");
  std::string clipId = clip ? json::parse(clip->body)["uploadID"].get<std::string>() : "";
  const Refused refused[] = {
      {"another user's upload", "deleteMedia", {{"accessid", aliceOwn}}},
      {"another user's picture as profile image", "setMainProfileImage", {{"accessid", aliceOwn}}},
      {"another user's privacy", "changeMediaPrivacyType", {{"accessid", aliceOwn}, {"newPrivacyType", 3}}},
      {"a clip as profile image", "setMainProfileImage", {{"accessid", clipId}}},
      {"an unknown upload", "deleteMedia", {{"accessid", "ffffffffffffffff"}}},
      {"a deleted upload", "changeMediaPrivacyType", {{"accessid", picture}, {"newPrivacyType", 1}}},
      {"privacy 4", "changeMediaPrivacyType", {{"accessid", clipId}, {"newPrivacyType", 4}}},
      {"an id that is no media id", "deleteMedia", {{"accessid", "../../etc"}}},
  };
  for (const Refused& r : refused) expectRefused(request(demo, r.subaction, r.fields), r.what);
  // A refusal in the reply doesn't prove that nothing was written, so alice's picture is read
  // again.
  EXPECT_EQ(profileImageOf("alice"), aliceOwn) << "nothing of alice's changed";
}

// Makes three edits as demo and reads them together from one poll by alice, then tries locations
// and refused values.
TEST_F(PeopleTest, ProfileEditsReachOthersAndTheLocationReplyNamesThePlace) {
  Session demo = signIn("demo");
  Session alice = signIn("alice");
  // The characters & < > must come back as sent, without being turned into HTML entities.
  ASSERT_EQ(request(demo, "changeProfileMessage", {{"newProfileMessage", "Hello & <welcome>"}})["status"], 1);
  // 13 is the lowest age accepted here; 12 is among the refused values below.
  ASSERT_EQ(request(demo, "saveProfileAgeSex", {{"newAge", 13}, {"newSex", 2}})["status"], 1);
  ASSERT_EQ(request(demo, "removeMainProfileImage")["status"], 1);
  json seen = seenBy(alice, demo.userid);
  EXPECT_EQ(seen["profileMessage"], "Hello & <welcome>");
  EXPECT_EQ(seen["age"], 13);
  EXPECT_EQ(seen["sex"], 2);
  EXPECT_EQ(seen["profileimageid"], "0");

  struct Case {
    const char* zip;
    int status;
    const char* locationText;
  };
  const Case cases[] = {
      {"98101", 1, "Seattle, WA"}, {"1234", 0, "Seattle, WA"},  // a refusal still names the place kept
      {"00000", 0, "Seattle, WA"}, {"", 0, "Seattle, WA"},     {"0", 1, ""},
  };
  // The cases share one user, so their order counts. The first stores Seattle, the refused ones
  // must leave it in place, and "0" comes last because it clears the place that the others expect
  // to see.
  for (const Case& c : cases) {
    json reply = request(demo, "saveProfileLocation", {{"newLocation", c.zip}});
    EXPECT_EQ(reply["datatype"], "saveProfileLocation");
    EXPECT_EQ(reply["status"], c.status) << c.zip;
    EXPECT_EQ(reply["locationText"], c.locationText) << c.zip;
  }
  // Alice sees the cleared location, which shows that "0" was stored and not just answered.
  EXPECT_EQ(seenBy(alice, demo.userid)["location"], "");

  // The age 30 is fine as a number but is sent as text in the third entry, so the type alone
  // causes that refusal.
  const std::pair<const char*, json> refused[] = {
      {"saveProfileAgeSex", {{"newAge", 12}, {"newSex", 1}}},
      {"saveProfileAgeSex", {{"newAge", 30}, {"newSex", 3}}},
      {"saveProfileAgeSex", {{"newAge", "30"}, {"newSex", 1}}},
      {"changeProfileMessage", {{"newProfileMessage", std::string(501, 'a')}}},
      {"changeProfileMessage", {{"newProfileMessage", 5}}},
  };
  for (const auto& [subaction, fields] : refused)
    expectRefused(request(demo, subaction, fields), fields.dump());
}

}  // namespace
}  // namespace qv::service::testing
