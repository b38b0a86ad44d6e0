#include "app/frame/saved_login.h"

#include <cmath>

#include "app/frame/local_schema.h"
#include "platform/system/credentials.h"

namespace qv::app {

using nlohmann::json;

namespace {

std::optional<std::string> textAt(const json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

int64_t usableCharCount(const json& doc) {
  auto it = doc.find("charCount");
  if (it == doc.end() || !it->is_number()) return 0;
  double n = it->get<double>();
  if (!std::isfinite(n) || n < 0 || n != std::floor(n) || n > kLongestSavedCharCount) return 0;
  return static_cast<int64_t>(n);
}

}  // namespace

std::optional<SavedLogin> readSavedLogin(const CredentialsStore& store) {
  std::optional<json> doc = store.read(kSavedLoginFile);
  if (!doc || !doc->is_object()) return std::nullopt;
  SavedLogin saved;
  saved.username = textAt(*doc, "username");
  saved.password = textAt(*doc, "password");
  saved.charCount = usableCharCount(*doc);
  return saved;
}

bool writeSavedLogin(CredentialsStore& store, const std::string& username,
                     const std::optional<std::string>& password, std::optional<int64_t> charCount) {
  json doc = {{"username", username}};
  if (password) doc["password"] = *password;
  if (charCount) doc["charCount"] = *charCount;
  return store.write(kSavedLoginFile, doc).ok();
}

bool deleteSavedLogin(CredentialsStore& store) {
  return store.remove(kSavedLoginFile);
}

bool isPlainUserId(const json& userid) { return userDatabaseFileName(userid).has_value(); }

bool writeSavedSignIn(CredentialsStore& store, const json& reply) {
  json doc = json::object();
  for (const char* key : {"username", "userid", "token", "profileimageid"}) {
    auto it = reply.find(key);
    if (it != reply.end()) doc[key] = *it;
  }
  return store.write(kSavedSignInFile, doc).ok();
}

bool deleteSavedSignIn(CredentialsStore& store) {
  return store.remove(kSavedSignInFile);
}

}  // namespace qv::app
