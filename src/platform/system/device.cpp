/*
 * Answers questions about the device from three sources: the profile given at construction, the id
 * file and the default Qt locale. The id is settled on the first call of deviceId() and held in
 * id_, so later calls no longer touch the file.
 */
#include "platform/system/device.h"

#include <QLocale>
#include <random>

#include "platform/system/files.h"

namespace qv {

namespace {
// Uppercase digits or any other length fail, so a damaged file leads deviceId() to make and store
// a new id.
bool looksLikeId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string newId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  return id;
}
}  // namespace

Device::Device(DeviceProfile profile, std::string idFile)
    : profile_(std::move(profile)), idFile_(std::move(idFile)) {}

const std::string& Device::deviceId() {
  if (!id_.empty()) return id_;
  if (auto kept = files::read(idFile_); kept) {
    // A file ending in a newline holds 33 characters; without the trimming its id would be
    // rejected and replaced.
    std::string s = *kept;
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    if (looksLikeId(s)) return id_ = s;
  }
  id_ = newId();
  // When the id cannot be kept it still holds for this run.
  (void)files::write(idFile_, id_, 0600);
  return id_;
}

std::string Device::languageCode() const {
  QString name = QLocale().name();  // the default locale: the system's unless set; "en_GB", "C"
  QString lang = name.section('_', 0, 0).toLower();
  if (lang.isEmpty() || lang == "c" || lang == "posix") return "en";
  return lang.toStdString();
}

float Device::statusBarHeight() const {
  return computeContentArea(profile_).statusBarHeight;
}

}  // namespace qv
