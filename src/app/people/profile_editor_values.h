#pragma once
// The profile editor's rules for the values of `globalUser` it shows and saves: the message that a
// save stores, the texts the sections show (also for values the launch left out), and where the
// age and sex picker starts.
#include <nlohmann/json.hpp>
#include <string>

namespace qv::app {

inline constexpr const char* kNoProfileMessage = "No Profile Message";
inline constexpr const char* kUpdatingLocation = "Updating...";
// The picker's ages.
inline constexpr int kProfileMinAge = 13, kProfileMaxAge = 99;
// Where the age column starts when the user has no age.
inline constexpr int kProfileDefaultAge = 18;

// The message a save stores: an empty text, an absent one (null) or exactly one blank become
// "No Profile Message"; every other text stays as it is.
std::string profileMessageToSave(const nlohmann::json& text);

// A value of `globalUser` as shown: a text as it is, a number as its digits, anything else "".
std::string profileValueText(const nlohmann::json& value);

// SexCode: "Male" for 1 or "1", "Female" for every other value.
bool isMaleSexCode(const nlohmann::json& sex);
std::string sexLabel(const nlohmann::json& sex);

// The "Age and Sex" text: the age, " - " and the sex ("Female" alone when there is no age).
std::string ageSexText(const nlohmann::json& age, const nlohmann::json& sex);

// The picker's start: the age (a whole number, also as text) held to 13 to 99, 18 without one;
// the sex column's row, 0 for Male and 1 for Female.
struct AgeSexPick {
  int age = kProfileDefaultAge;
  int sexRow = 1;
};
AgeSexPick ageSexPickerStart(const nlohmann::json& age, const nlohmann::json& sex);

// The message shown when there is none.
std::string profileMessageShown(const nlohmann::json& message);

}  // namespace qv::app
