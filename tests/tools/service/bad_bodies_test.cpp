// Bad bodies on every request of the rooms, conversations, people, uploads, profile and ads: each
// field left out or of another type is refused with a reason, and randomly damaged requests never
// crash the service or pass a refusal off as success without a reason.
#include <random>

#include "service/envelope.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

using BadBodiesTest = ServiceFixture;

struct Request {
  const char* subaction;
  json fields;
};

// One well-formed request for each subaction, which both tests then spoil. Requests without fields
// give the field-by-field test nothing to change, but the random test damages them too.
std::vector<Request> validRequests(int64_t alice, const std::string& ownUpload) {
  return {
      {"createChatroom", {{"chatroomName", "Fuzz Room"}}},
      {"joinChatroom", {{"chatroom", "General Chat"}}},
      {"sendChatroomMessage", {{"message", "hi"}, {"messageType", 0}}},
      {"sendPrivateMessage", {{"recipient", alice}, {"message", "hi"}, {"messageType", 0}}},
      {"markThreadRead", {{"recipient", alice}}},
      {"markAllMessagesRead", json::object()},
      {"deleteMessageThread", {{"recipient", alice}}},
      {"addFriend", {{"friendUser", alice}}},
      {"removeFriend", {{"friendUser", alice}}},
      {"addUserBlock", {{"blockedUser", alice}}},
      {"removeUserBlock", {{"blockedUser", alice}}},
      {"openPhotoList", {{"vieweduserid", alice}}},
      {"userSearch2",
       {{"onlineStatus", -1},
        {"profileImage", "-1"},
        {"sex", "%"},
        {"minAge", 13},
        {"maxAge", 99},
        {"orderBy", "lastping"},
        {"orderDirection", "DESC"}}},
      {"usernameSearch2", {{"searchedUsername", "a"}}},
      {"activeUsers", json::object()},
      {"changeMediaPrivacyType", {{"accessid", ownUpload}, {"newPrivacyType", 2}}},
      {"setMainProfileImage", {{"accessid", ownUpload}}},
      {"removeMainProfileImage", json::object()},
      {"changeProfileMessage", {{"newProfileMessage", "hello"}}},
      {"saveProfileLocation", {{"newLocation", "98101"}}},
      {"saveProfileAgeSex", {{"newAge", 30}, {"newSex", 1}}},
      {"adView", {{"adID", 1}, {"viewedScene", "mainScene"}}},
      {"adClick", {{"adID", 1}, {"clickedScene", "mainScene"}}},
      {"deleteMedia", {{"accessid", ownUpload}}},
  };
}

// Values of another JSON type than the field's.
std::vector<json> wrongTypes(const json& value) {
  // Null stands for a field left out: the caller erases the key instead of sending null.
  std::vector<json> values = {json(), json::array(), json::object(), true};
  if (value.is_string()) values.push_back(7);
  if (value.is_number()) {
    // The same number as text, so 13 is sent as "13"; the 1.5 after it tries a fraction where
    // whole numbers are used. A number field thus gets six bad values and a text field five.
    values.push_back(value.dump());
    values.push_back(1.5);
  }
  return values;
}

TEST_F(BadBodiesTest, EveryFieldMissingOrMistypedIsRefusedWithAReason) {
  Session demo = signIn("demo");
  // Takes an upload that demo owns, so requests naming it are not refused for a wrong owner when
  // another field is the spoiled one.
  Statement upload =
      db_->query("SELECT access_id FROM media WHERE owner = ?1 AND type = 1 LIMIT 1", demo.userid);
  ASSERT_TRUE(upload.step());
  std::string own = upload.text(0);
  upload.reset();
  for (const Request& r : validRequests(userId("alice"), own)) {
    for (const auto& [key, value] : r.fields.items()) {
      for (const json& bad : wrongTypes(value)) {
        // A fresh copy each time keeps the spoiled field the only difference from the valid
        // request.
        json fields = r.fields;
        if (bad.is_null())
          fields.erase(key);
        else
          fields[key] = bad;
        json reply = request(demo, r.subaction, fields);
        expectRefused(reply, std::string(r.subaction) + " with " + key + " = " + bad.dump());
        EXPECT_EQ(reply["datatype"], r.subaction);
      }
    }
  }
  EXPECT_EQ(login("demo", "demo1234")["status"], 1) << "the service still answers";
}

TEST_F(BadBodiesTest, RandomlyDamagedRequestsGetAnAnswerEveryTime) {
  Session demo = signIn("demo");
  // A fixed seed makes mt19937 give the same numbers on every run, so a failing round can be
  // repeated.
  std::mt19937 random(20261227);
  std::vector<Request> requests = validRequests(userId("alice"), "0123456789abcdef");
  // Characters with a meaning in JSON, parts of numbers, a backslash, and the byte 0xff, which is
  // never valid in UTF-8.
  const std::string noise = "\"{}[],:0-9.eE\\\xff ";
  int answered = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    const Request& r = requests[random() % requests.size()];
    json fields = r.fields;
    fields["userid"] = demo.userid;
    fields["token"] = demo.token;
    fields["action"] = "datarequest";
    fields["subaction"] = r.subaction;
    // The damage is done to the JSON text before it is encoded, so the Base64 stays whole and the
    // service gets to parse the broken text itself.
    std::string text = fields.dump();
    // One to four edits, each replacing a character, erasing up to six, or inserting one. An erase
    // near the end stops at the end of the text.
    for (int edits = 1 + random() % 4; edits > 0; --edits) {
      size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = noise[random() % noise.size()];
          break;
        case 1:
          text.erase(at, 1 + random() % 6);
          break;
        default:
          text.insert(at, 1, noise[random() % noise.size()]);
      }
      // The next edit takes a remainder by the size, which must not be zero.
      if (text.empty()) text = "{";
    }
    std::string body = "requestParameters=" + QByteArray::fromStdString(text).toBase64().toStdString();
    json reply = postBody(kDataEndpoint, body);
    ASSERT_TRUE(reply.is_object()) << "round " << round << ": " << text;
    ++answered;
    // Some damage leaves a valid request, such as a changed letter inside a message, so success is
    // allowed. An answer without a status reads as null here and counts as refused, so it needs a
    // reason too.
    if (reply["status"] != 1) {
      ++refused;
      EXPECT_TRUE(reply["failureReason"].is_string() && !reply["failureReason"].get<std::string>().empty())
          << text << " -> " << reply.dump();
    }
  }
  EXPECT_EQ(answered, 400);
  // A low bound out of 400 rounds, which shows that the edits really do break requests.
  EXPECT_GT(refused, 100) << "most damaged requests are refused";
  EXPECT_EQ(login("demo", "demo1234")["status"], 1);
}

}  // namespace
}  // namespace qv::service::testing
