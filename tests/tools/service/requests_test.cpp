// The shared path of every request: the envelope, the handler table, the session check and the
// refusal of bad input.
#include "service/envelope.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

// Sends broken, misplaced and unauthorised requests and checks that each is refused with a reason
// while the service goes on working. This function wraps a text without parsing it, so a test can
// send things a json object couldn't express. The tests go from the outside in: first the raw
// body, then the fields of a signed-in request, then the session, and finally requests that must
// succeed. Most are tables run in a loop, with a label that names the failing case.
std::string envelopeOf(const std::string& json) {
  return "requestParameters=" + QByteArray::fromStdString(json).toBase64().toStdString();
}

// What a body looks like after a careless form decoding: every "+" turned into a blank.
std::string formDecoded(std::string body) {
  // The body was passed by value, so the caller's text stays as it was.
  for (char& c : body)
    if (c == '+') c = ' ';
  return body;
}

using RequestsTest = ServiceFixture;

// The cases fail at different depths, from a body that is no envelope to a cursor that is a number
// but negative.
TEST_F(RequestsTest, BadBodiesAreRefusedWithAReason) {
  struct Case {
    const char* what;
    const char* endpoint;
    // The raw body as sent, so an entry can leave out the envelope altogether.
    std::string body;
  };
  // The username in the form-decoded case is chosen for its Base64. It starts at byte 30, a
  // multiple of 3, so "?>>" becomes "Pz4+" and "~~~" becomes "fn5+". Both plus signs turn into
  // blanks; a name without any would pass through unharmed and test nothing.
  const Case cases[] = {
      {"not an envelope", kDataEndpoint, "hello"},
      {"Base64 that does not decode", kDataEndpoint, "requestParameters=***"},
      {"form-decoded Base64", kDataEndpoint,
       formDecoded(envelopeOf("{\"action\":\"login\",\"username\":\"?>>~~~\"}"))},
      {"JSON that is not an object", kDataEndpoint, envelopeOf("[\"login\"]")},
      {"no action", kDataEndpoint, envelopeOf("{\"username\":\"demo\"}")},
      {"unknown action", kDataEndpoint, envelopeOf("{\"action\":\"launchMissiles\"}")},
      {"sign-in action at the data endpoint", kDataEndpoint,
       envelopeOf("{\"action\":\"chatPoll\",\"lastchatid\":0}")},
      {"data action at the sign-in endpoint", kSignInEndpoint, envelopeOf("{\"action\":\"login\"}")},
      {"missing field", kSignInEndpoint, envelopeOf("{\"action\":\"chatPoll\"}")},
      {"mistyped field", kSignInEndpoint, envelopeOf("{\"action\":\"chatPoll\",\"lastchatid\":\"7\"}")},
      {"negative cursor", kSignInEndpoint, envelopeOf("{\"action\":\"chatPoll\",\"lastchatid\":-1}")},
  };
  for (const Case& c : cases) expectRefused(postBody(c.endpoint, c.body), c.what);
  // Ends with a valid request to show that none of the bad bodies left the service unable to
  // answer.
  EXPECT_EQ(login("demo", "demo1234")["status"], 1) << "the service still answers";
}

// The session is valid throughout, so the refusals come from the subaction or its fields.
TEST_F(RequestsTest, SignedInRequestsRefuseBadFieldsAndNameTheirDatatype) {
  Session demo = signIn("demo");
  int64_t alice = userId("alice");
  struct Case {
    const char* what;
    const char* subaction;
    json fields;
  };
  // Alice is a real recipient, so the cases that use her id as a number fail for the message or
  // its type. As text, the same id is refused.
  const Case cases[] = {
      {"unknown subaction", "selfDestruct", json::object()},
      {"missing recipient", "sendPrivateMessage", {{"message", "hi"}, {"messageType", 0}}},
      {"recipient as text",
       "sendPrivateMessage",
       {{"recipient", std::to_string(alice)}, {"message", "hi"}, {"messageType", 0}}},
      {"friend request type",
       "sendPrivateMessage",
       {{"recipient", alice}, {"message", "hi"}, {"messageType", 2}}},
      {"empty text", "sendPrivateMessage", {{"recipient", alice}, {"message", "  "}, {"messageType", 0}}},
      {"unknown recipient",
       "sendPrivateMessage",
       {{"recipient", 9999}, {"message", "hi"}, {"messageType", 0}}},
      {"someone else's picture",
       "sendPrivateMessage",
       {{"recipient", alice}, {"message", "abc123"}, {"messageType", 1}}},
      {"launch phase 3", "launchRequest", {{"launchMode", "chatroomList"}, {"launchType", 3}}},
      {"launch without version", "launchRequest", {{"launchMode", "chatroomList"}, {"launchType", 1}}},
      {"malformed inbox list",
       "dataPoll",
       {{"lastchatid", 0}, {"lastimid", 0}, {"lastUserUpdateID", 0}, {"inboxUserList", "4,x"}}},
      {"poll without cursors", "dataPoll", {{"inboxUserList", ""}}},
      {"closed room", "joinChatroom", {{"chatroom", "No Such Room"}}},
      {"room message while in no room", "sendChatroomMessage", {{"message", "hi"}, {"messageType", 0}}},
      {"report of unknown media", "reportMedia", {{"accessid", "ffff"}, {"reasonCode", 1}}},
      {"report reason 4", "reportMedia", {{"accessid", "ffff"}, {"reasonCode", 4}}},
      {"report of unknown user", "reportUser", {{"reportedUsername", "nobody"}, {"reasonDescription", ""}}},
  };
  // All cases share one session. Demo must still be in no room when the room message is tried, so
  // a case that joins a room successfully can't be put before it.
  for (const Case& c : cases) {
    json reply = request(demo, c.subaction, c.fields);
    expectRefused(reply, c.what);
    // A known subaction is named in the reply even when refused. For an unknown one the datatype
    // is left open.
    if (std::string(c.subaction) != "selfDestruct") {
      EXPECT_EQ(reply["datatype"], c.subaction) << c.what;
    }
  }
}

// Both users are signed in, so alice's id and demo's token are each valid alone, and only the pair
// is wrong.
TEST_F(RequestsTest, AWrongUseridTokenPairIsRefused) {
  Session demo = signIn("demo");
  Session alice = signIn("alice");
  // The first token is the right one with a character added, which a comparison of just the
  // beginning would accept.
  const Session wrong[] = {
      {demo.userid, demo.token + "0"},
      {alice.userid, demo.token},
      {demo.userid, ""},
      {0, demo.token},
  };
  for (const Session& session : wrong) {
    json reply = poll(session, 0, 0, 0);
    expectRefused(reply, "session " + std::to_string(session.userid));
    EXPECT_EQ(reply["datatype"], "dataPoll");
  }
  // The failed attempts with demo's id must not have ended the real session.
  EXPECT_EQ(poll(demo, 0, 0, 0)["status"], 1);
}

// The replies carry little beyond the status, so the database is checked at the end for what the
// requests left behind.
TEST_F(RequestsTest, BackgroundRequestsAreAcknowledged) {
  Session demo = signIn("demo");
  std::string alicePicture = profileImageOf("alice");
  struct Case {
    const char* subaction;
    json fields;
  };
  // The empty reason for bob is accepted, so the earlier refusal of the report about "nobody"
  // comes from the name and not from the empty text.
  const Case cases[] = {
      {"updateGCMID", {{"gcmID", "push-token-1"}}},
      {"enableSystemNotifications", json::object()},
      {"reportMedia", {{"accessid", alicePicture}, {"reasonCode", 2}}},
      {"reportUser", {{"reportedUsername", "bob"}, {"reasonDescription", ""}}},
  };
  for (const Case& c : cases) {
    json reply = request(demo, c.subaction, c.fields);
    EXPECT_EQ(reply["status"], 1) << c.subaction << ": " << reply.dump();
    EXPECT_EQ(reply["datatype"], c.subaction);
  }
  // One row for the media report and one for the user report; the other two requests add none.
  EXPECT_EQ(db_->scalar(0, "SELECT COUNT(*) FROM reports"), 2);
  // Reads the flag of demo's own row, since status 1 alone wouldn't show that it was stored.
  EXPECT_EQ(db_->scalar(0, "SELECT notifications_enabled FROM users WHERE id = ?1", demo.userid), 1);
}

}  // namespace
}  // namespace qv::service::testing
