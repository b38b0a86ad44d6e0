// login, logout, checkUsername and attemptRegistration.
#include <cctype>

#include "service/credentials.h"
#include "service/handlers.h"
#include "service/presence.h"
#include "service/refusal.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr size_t kShortestUsername = 3;
constexpr size_t kLongestUsername = 20;

struct UsernameProblem {
  std::string brief;
  std::string full;
};

std::optional<UsernameProblem> usernameProblem(Database& db, const std::string& name) {
  if (name.size() < kShortestUsername)
    return UsernameProblem{"Username too short", "Your username must be at least 3 characters long."};
  if (name.size() > kLongestUsername)
    return UsernameProblem{"Username too long", "Your username can be at most 20 characters long."};
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
      return UsernameProblem{"Letters, numbers and _ only",
                             "Your username may contain only letters, numbers and underscores."};
  if (userNamed(db, name))
    return UsernameProblem{"Username is taken",
                           "The username " + name + " is already taken. Please choose another one."};
  return {};
}

bool plausibleEmail(const std::string& email) {
  size_t at = email.find('@');
  if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos) return false;
  size_t dot = email.find('.', at + 2);
  return dot != std::string::npos && dot + 1 < email.size();
}
}  // namespace

json login(Context& ctx) {
  static const char* kWrong = "The username or password you entered is incorrect.";
  std::string username = ctx.fields.text("username");
  std::optional<std::string> digest = ctx.fields.optionalText("password");
  if (!digest) throw Refusal("Please enter your password.");

  Statement user = ctx.db.query(
      "SELECT id, username, password_salt, password_hash, profile_image FROM users WHERE username = ?1",
      username);
  if (!user.step()) {
    verifyPasswordDigest(*digest, hashPasswordDigest(std::string(32, '0')));  // same work as a real check
    throw Refusal(kWrong);
  }
  if (!verifyPasswordDigest(*digest, {user.blob(2), user.blob(3)})) throw Refusal(kWrong);

  int64_t id = user.integer(0);
  std::string canonicalName = user.text(1);
  std::string profileImage = user.text(4);
  user.reset();
  std::string token = newSessionToken();
  ctx.db.run("INSERT INTO sessions (token_hash, user_id, created) VALUES (?1, ?2, ?3)", tokenHash(token), id,
             ctx.now);
  presence::markActive(ctx.db, id, ctx.now);
  presence::refresh(ctx.db, ctx.now);
  return {{"username", canonicalName}, {"userid", id}, {"token", token}, {"profileimageid", profileImage}};
}

json logout(Context& ctx) {
  ctx.db.run("DELETE FROM sessions WHERE token_hash = ?1", ctx.tokenHash);
  presence::refresh(ctx.db, ctx.now);
  return json::object();
}

json checkUsername(Context& ctx) {
  std::string name = ctx.fields.text("username");
  if (std::optional<UsernameProblem> problem = usernameProblem(ctx.db, name))
    throw Refusal(problem->brief, std::nullopt,
                  {{"failureReasonFull", problem->full}, {"attemptedUsername", name}});
  return {{"attemptedUsername", name}};
}

json attemptRegistration(Context& ctx) {
  std::string name = ctx.fields.text("username");
  std::string digest = ctx.fields.text("password");
  std::string email = ctx.fields.text("email");
  int64_t age = ctx.fields.integerIn("age", 13, 99);
  std::string sexWord = ctx.fields.text("sex");

  if (std::optional<UsernameProblem> problem = usernameProblem(ctx.db, name)) throw Refusal(problem->full);
  if (!isPasswordDigest(digest)) throw Refusal("The password could not be read. Please enter it again.");
  if (!plausibleEmail(email)) throw Refusal("Please enter a valid email address.");
  if (sexWord != "Male" && sexWord != "Female") throw Refusal("Please choose Male or Female.");

  PasswordRecord password = hashPasswordDigest(digest);
  ctx.db.run(
      "INSERT INTO users (username, password_salt, password_hash, email, age, sex, join_date) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      name, Blob{password.salt}, Blob{password.hash}, email, age, sexWord == "Male" ? 1 : 2,
      dateText(ctx.now));
  presence::changed(ctx.db, ctx.db.lastInsertId());
  return json::object();
}

}  // namespace qv::service::handlers
