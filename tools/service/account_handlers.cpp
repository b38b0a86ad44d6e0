// login, logout, checkUsername and attemptRegistration.
#include <cctype>
#include <mutex>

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

// Returns the first problem found, or nothing when the name can be used. Lengths of exactly 3 and
// 20 pass, and the database is asked last, once the name has passed the tests that need no query.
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

// Does the slow hashing ahead of the handlers, which read the outcome from ctx.password. The mutex
// is held just for the user lookup and not while hashing, and the caller must not hold it already.
PasswordWork preparePassword(Database& db, const nlohmann::json& request, std::mutex& lock) {
  PasswordWork work;
  const std::string action = request.value("action", "");
  auto text = [&](const char* key) {
    auto it = request.find(key);
    return it != request.end() && it->is_string() ? std::optional<std::string>(it->get<std::string>())
                                                  : std::nullopt;
  };
  std::optional<std::string> digest = text("password");
  if (!digest) return work;  // the handler refuses it
  if (action == "attemptRegistration") {
    // A malformed digest leaves fresh empty, which attemptRegistration turns into a refusal.
    if (isPasswordDigest(*digest)) work.fresh = hashPasswordDigest(*digest);
    return work;
  }
  std::optional<std::string> username = text("username");
  PasswordRecord stored{{}, std::string(32, '0')};
  if (username) {
    std::lock_guard held(lock);
    Statement user =
        db.query("SELECT id, password_salt, password_hash FROM users WHERE username = ?1", *username);
    if (user.step()) {
      work.checkedUser = user.integer(0);
      stored = {user.blob(1), user.blob(2)};
    }
  }
  // The same work whether or not the user exists.
  work.matches = verifyPasswordDigest(*digest, work.checkedUser ? stored : hashPasswordDigest(stored.hash)) &&
                 work.checkedUser != 0;
  // Kept so that login can tell whether the stored hash changed after this check.
  work.checkedHash = stored.hash;
  return work;
}

json login(Context& ctx) {
  static const char* kWrong = "The username or password you entered is incorrect.";
  std::string username = ctx.fields.text("username");
  if (!ctx.fields.optionalText("password")) throw Refusal("Please enter your password.");
  if (!ctx.password) throw Refusal(kWrong);

  Statement user = ctx.db.query(
      "SELECT id, username, password_hash, profile_image FROM users WHERE username = ?1", username);
  // The lock was released after the lookup in preparePassword, so the row is compared again: a
  // different user id or a password changed meanwhile is refused with the same words as a wrong
  // password.
  if (!user.step() || user.integer(0) != ctx.password->checkedUser ||
      user.blob(2) != ctx.password->checkedHash || !ctx.password->matches)
    throw Refusal(kWrong);

  int64_t id = user.integer(0);
  std::string canonicalName = user.text(1);
  std::string profileImage = user.text(3);
  // The values are copied out above, so the read can end before the writes below begin.
  user.reset();
  std::string token = newSessionToken();
  ctx.db.run("INSERT INTO sessions (token_hash, user_id, created) VALUES (?1, ?2, ?3)", tokenHash(token), id,
             ctx.now);
  presence::markActive(ctx.db, id, ctx.now);
  presence::refresh(ctx.db, ctx.now);
  return {{"username", canonicalName}, {"userid", id}, {"token", token}, {"profileimageid", profileImage}};
}

json logout(Context& ctx) {
  // Ends just the session of this token; the user's other sessions stay.
  ctx.db.run("DELETE FROM sessions WHERE token_hash = ?1", ctx.tokenHash);
  presence::refresh(ctx.db, ctx.now);
  return json::object();
}

// A free name is only reported, not reserved, so attemptRegistration runs the same test again.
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
  // fresh exists only when preparePassword saw this action with a well-formed digest.
  if (!isPasswordDigest(digest) || !ctx.password || !ctx.password->fresh)
    throw Refusal("The password could not be read. Please enter it again.");
  if (!plausibleEmail(email)) throw Refusal("Please enter a valid email address.");
  if (sexWord != "Male" && sexWord != "Female") throw Refusal("Please choose Male or Female.");

  const PasswordRecord& password = *ctx.password->fresh;
  ctx.db.run(
      "INSERT INTO users (username, password_salt, password_hash, email, age, sex, join_date) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      name, Blob{password.salt}, Blob{password.hash}, email, age, sexWord == "Male" ? 1 : 2,
      dateText(ctx.now));
  // The new id has to be read before another insert on this connection replaces it.
  presence::changed(ctx.db, ctx.db.lastInsertId());
  return json::object();
}

}  // namespace qv::service::handlers
