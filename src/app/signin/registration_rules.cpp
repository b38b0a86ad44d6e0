#include "app/signin/registration_rules.h"

#include <algorithm>

namespace qv::app {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool addressChar(char c) {
  return alnum(c) || c == '.' || c == '%' || c == '+' || c == '-';
}

}  // namespace

PasswordVerdict judgePassword(std::string_view password, std::string_view acceptedUsername) {
  if (password.empty()) return PasswordVerdict::Empty;
  if (password.size() < kPasswordMinBytes) return PasswordVerdict::TooShort;
  const std::string low = lower(password);
  if (low == lower(acceptedUsername)) return PasswordVerdict::SameAsUsername;
  if (std::find(kCommonPasswords.begin(), kCommonPasswords.end(), low) != kCommonPasswords.end())
    return PasswordVerdict::TooCommon;
  return PasswordVerdict::Ok;
}

bool acceptableEmail(std::string_view s) {
  // The run after an "@" ends at the next character outside the set (another "@" among them), so
  // every character is looked at a bounded number of times.
  for (size_t at = 1; at < s.size(); ++at) {
    if (s[at] != '@' || !addressChar(s[at - 1])) continue;
    for (size_t k = at + 1; k < s.size() && addressChar(s[k]); ++k) {
      if (s[k] == '.' && k >= at + 2 && k + 2 < s.size() && alnum(s[k + 1]) && alnum(s[k + 2])) return true;
    }
  }
  return false;
}

}  // namespace qv::app
