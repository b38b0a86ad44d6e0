/*
 * Checks the password and e-mail rules of the registration as plain functions, with tables of
 * inputs and expected verdicts and no screen or service. Where several rules fit one input, the
 * table fixes which verdict wins.
 */
#include "app/signin/registration_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::app {
namespace {

TEST(RegistrationRules, PasswordRulesApplyInOrder) {
  struct Case {
    const char* password;
    const char* username;
    PasswordVerdict verdict;
  } cases[] = {
      {"", "alice", PasswordVerdict::Empty},
      {"alice", "alice", PasswordVerdict::TooShort},  // the length rule comes first
      {"12345", "", PasswordVerdict::TooShort},
      {"Alicia", "alicia", PasswordVerdict::SameAsUsername},
      {"alicia", "ALICIA", PasswordVerdict::SameAsUsername},  // the name in another case too
      {"PassWord", "alice", PasswordVerdict::TooCommon},
      {"letmein", "alice", PasswordVerdict::TooCommon},
      {"password1", "alice", PasswordVerdict::Ok},
      {"alicia2", "alicia", PasswordVerdict::Ok},
  };
  for (const Case& c : cases)
    EXPECT_EQ(judgePassword(c.password, c.username), c.verdict) << c.password << " / " << c.username;
  // The length rule runs before the list of common passwords, so a shorter entry could never be
  // reported as TooCommon.
  for (const char* common : kCommonPasswords) EXPECT_GE(std::string(common).size(), kPasswordMinBytes);
}

TEST(RegistrationRules, EmailNeedsTwoLettersOrDigitsAfterTheDomainDot) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"a@b.c", false},
      {"a@b.co", true},
      {"x a@b.comxyz!", true},
      {"a@.co", false},
      {"@b.co", false},
      {"a@b", false},
      {"ab.co", false},
      {"a.b%c+d-e@x-y.z.uk", true},
      {"a@@b.co", false},
      {"a@b@c.de", true},
      {"a@b.c!de", false},
      {"", false},
      {std::string(200000, '@') + "a@b.co", true},
      {std::string(200000, 'a') + "@b.c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptableEmail(c.text), c.ok) << c.text.substr(0, 40);
}

}  // namespace
}  // namespace qv::app
