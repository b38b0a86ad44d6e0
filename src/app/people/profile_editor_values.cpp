/*
 * Converts stored profile values, which may be JSON texts, numbers or null, into what the editor
 * shows, saves and starts its picker with.
 */
#include "app/people/profile_editor_values.h"

#include <algorithm>

#include "app/frame/store_values.h"

namespace qv::app {

using nlohmann::json;

std::string profileMessageToSave(const json& text) {
  if (!text.is_string()) return kNoProfileMessage;
  const auto& s = text.get_ref<const std::string&>();
  // Two blanks are not caught here and are saved as they are.
  if (s.empty() || s == " ") return kNoProfileMessage;
  return s;
}

std::string profileValueText(const json& value) {
  return storeText(value).value_or("");
}

bool isMaleSexCode(const json& sex) {
  // The code is accepted as an integer, a float or the exact text: 1, 1.0 and "1" match, "01" and
  // true do not.
  return (sex.is_number_integer() && sex.get<int64_t>() == 1) ||
         (sex.is_number_float() && sex.get<double>() == 1) ||
         (sex.is_string() && sex.get_ref<const std::string&>() == "1");
}

std::string sexLabel(const json& sex) {
  return isMaleSexCode(sex) ? "Male" : "Female";
}

std::string ageSexText(const json& age, const json& sex) {
  const std::string a = profileValueText(age);
  return a.empty() ? sexLabel(sex) : a + " - " + sexLabel(sex);
}

AgeSexPick ageSexPickerStart(const json& age, const json& sex) {
  AgeSexPick p;
  // Clamped in 64 bits before the cast: 7 gives 13 and 150 gives 99.
  if (auto n = storeInteger(age))
    p.age = static_cast<int>(std::clamp<int64_t>(*n, kProfileMinAge, kProfileMaxAge));
  p.sexRow = isMaleSexCode(sex) ? 0 : 1;
  return p;
}

std::string profileMessageShown(const json& message) {
  const std::string m = profileValueText(message);
  return m.empty() ? kNoProfileMessage : m;
}

}  // namespace qv::app
