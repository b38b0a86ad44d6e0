#pragma once
// The on-device checks of the registration wizard: the username's length limit, the password
// rules and the e-mail address test. Pure functions, so that the wizard and its tests share them.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::app {

// A username of more bytes is refused as it is typed.
inline constexpr size_t kUsernameMaxBytes = 20;
inline constexpr size_t kPasswordMinBytes = 6;

// Compared with the password in lower case.
inline constexpr std::array<const char*, 8> kCommonPasswords = {"password", "123456", "12345678", "qwerty",
                                                                "abc123",   "111111", "iloveyou", "letmein"};

enum class PasswordVerdict { Empty, TooShort, SameAsUsername, TooCommon, Ok };

// The first rule that matches `password`: empty, 5 bytes or fewer, equal to `acceptedUsername`
// (both in ASCII lower case), on the common list (in lower case), else ok.
PasswordVerdict judgePassword(std::string_view password, std::string_view acceptedUsername);

// True when `text` holds, anywhere in it, one or more of [A-Za-z0-9.%+-], "@", one or more of the
// same, ".", then two letters or digits; anything may stand around that run. A linear scan.
bool acceptableEmail(std::string_view text);

}  // namespace qv::app
