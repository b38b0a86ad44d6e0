#pragma once
// The two credentials the sign-in screen keeps in the platform's protected storage: the saved
// login "lastLogin.json" (the username and password digest of the last successful login, and the
// password's length for the stars it shows) and the saved sign-in "userData.json" (the user the
// launch screen restores). Neither is ever written to the console.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv {
class CredentialsStore;
}

namespace qv::app {

inline constexpr const char* kSavedLoginFile = "lastLogin.json";
inline constexpr const char* kSavedSignInFile = "userData.json";

// A password length beyond this is not believed (a damaged file would otherwise ask for a huge row
// of stars); it counts as 0 like any other unusable `charCount`.
inline constexpr int64_t kLongestSavedCharCount = 1000;

struct SavedLogin {
  std::optional<std::string> username;
  std::optional<std::string> password;  // the MD5 hex digest the login sent
  int64_t charCount = 0;                // byte length of the password; 0 when unusable
};

// The saved login, or nothing when the file is missing or is not a JSON object. A `charCount`
// that is absent, negative, not a whole number or implausibly large counts as 0; a `username` or
// `password` that is not a text counts as absent.
std::optional<SavedLogin> readSavedLogin(const CredentialsStore& store);

// Writes the values a successful login sent; a `charCount` without a value is left out.
bool writeSavedLogin(CredentialsStore& store, const std::string& username,
                     const std::optional<std::string>& password, std::optional<int64_t> charCount);

bool deleteSavedLogin(CredentialsStore& store);

// Whether a reply's `userid` is a plain number, the only kind of id that names a user's database
// file (see userDatabaseFileName): a non-negative JSON integer, or a text of decimal digits.
bool isPlainUserId(const nlohmann::json& userid);

// Writes the saved sign-in from a login reply: its `username`, `userid`, `token` and
// `profileimageid`, as the reply gave them.
bool writeSavedSignIn(CredentialsStore& store, const nlohmann::json& reply);

bool deleteSavedSignIn(CredentialsStore& store);

}  // namespace qv::app
