// Signing in, signing out and registering.
#include <QFile>

#include "service/credentials.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

using AccountTest = ServiceFixture;

TEST_F(AccountTest, ASeededUserLogsInWithTheRightDigestOnly) {
  json reply = login("demo", "demo1234");
  ASSERT_EQ(reply["status"], 1) << reply.dump();
  EXPECT_EQ(reply["username"], "demo");
  EXPECT_TRUE(reply["userid"].is_number_integer());
  EXPECT_EQ(reply["userid"], userId("demo"));
  EXPECT_TRUE(reply["token"].is_string() && reply["token"].get<std::string>().size() >= 32);
  EXPECT_TRUE(reply["profileimageid"].is_string());

  EXPECT_EQ(login("DEMO", "demo1234")["username"], "demo") << "names match without case";

  // In turn: a wrong password, the right one in capitals, an unknown name, no password at all, and
  // the plain password where its digest belongs.
  const json refused[] = {
      login("demo", "demo12345"),
      login("demo", "DEMO1234"),
      login("nobody", "demo1234"),
      post(kDataEndpoint, {{"action", "login"}, {"username", "demo"}}),
      post(kDataEndpoint, {{"action", "login"}, {"username", "demo"}, {"password", "demo1234"}}),
  };
  for (const json& r : refused) {
    EXPECT_EQ(r["status"], 0) << r.dump();
    EXPECT_TRUE(r["failureReason"].is_string());
    EXPECT_FALSE(r.contains("token"));
  }
}

// Two sign-ins of one user give two sessions. After the first logs out its poll is refused, while
// the second still polls with success.
TEST_F(AccountTest, LogoutEndsOnlyThatSession) {
  Session phone = signIn("demo");
  Session tablet = signIn("demo");
  EXPECT_EQ(request(phone, "logout")["status"], 1);
  EXPECT_EQ(poll(phone, 0, 0, 0)["status"], 0);
  EXPECT_EQ(poll(tablet, 0, 0, 0)["status"], 1);
}

TEST_F(AccountTest, CheckUsernameAcceptsFreeWellFormedNames) {
  struct Case {
    const char* name;
    int status;
  };
  // Digits and underscores are accepted. Refused are taken names, also in another case ("Alice"),
  // two letters, a space, a letter outside ASCII, and a name of 21 characters.
  const Case cases[] = {{"newcomer", 1}, {"new_comer_2", 1}, {"demo", 0},  {"Alice", 0},
                        {"ab", 0},       {"bad name", 0},    {"émile", 0}, {"abcdefghijklmnopqrstu", 0}};
  for (const Case& c : cases) {
    json reply = post(kSignInEndpoint, {{"action", "checkUsername"}, {"username", c.name}});
    EXPECT_EQ(reply["datatype"], "usernameCheck");
    EXPECT_EQ(reply["status"], c.status) << c.name << ": " << reply.dump();
    // The name comes back exactly as sent, for refused names too.
    EXPECT_EQ(reply["attemptedUsername"], c.name);
    if (c.status == 0) {
      EXPECT_TRUE(reply["failureReason"].is_string());
      EXPECT_TRUE(reply["failureReasonFull"].is_string());
    }
  }
}

TEST_F(AccountTest, ARegisteredUserCanLogIn) {
  json registration = {{"action", "attemptRegistration"},
                       {"username", "newcomer"},
                       {"password", passwordDigest("s3cret-pass")},
                       {"email", "new@example.org"},
                       {"age", 30},
                       {"sex", "Female"},
                       {"deviceType", 3}};
  json reply = post(kDataEndpoint, registration);
  ASSERT_EQ(reply["status"], 1) << reply.dump();
  EXPECT_EQ(reply["datatype"], "attemptRegistration");
  // The very same request again, so only the name taken by the first one can have changed the
  // answer.
  EXPECT_EQ(post(kDataEndpoint, registration)["status"], 0) << "the name is taken now";
  EXPECT_EQ(login("newcomer", "s3cret-pass")["status"], 1);

  const std::pair<const char*, json> bad[] = {{"email", "not-an-address"},
                                              {"age", 12},
                                              {"sex", "Other"},
                                              {"password", "plain text"},
                                              {"username", "x"}};
  for (const auto& [key, value] : bad) {
    json attempt = registration;
    // A free name goes in first; with "newcomer" left in, every attempt would be refused as taken
    // and the bad field would prove nothing. The order matters for the last entry, whose "x" must
    // overwrite "another".
    attempt["username"] = "another";
    attempt[key] = value;
    EXPECT_EQ(post(kDataEndpoint, attempt)["status"], 0) << key;
  }
}

TEST_F(AccountTest, TheDatabaseHoldsNoDigestOrTokenInTheClear) {
  // Signing in first makes the service issue a token, so there is one to look for.
  json reply = login("demo", "demo1234");
  ASSERT_EQ(reply["status"], 1);
  QFile file(dir_.filePath("service.sqlite"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Searches the raw bytes of the file instead of chosen columns, so a digest or token stored as
  // text in any table would be found.
  QByteArray contents = file.readAll();
  EXPECT_FALSE(contents.contains(QByteArray::fromStdString(passwordDigest("demo1234"))));
  EXPECT_FALSE(contents.contains(QByteArray::fromStdString(reply["token"].get<std::string>())));
}

}  // namespace
}  // namespace qv::service::testing
