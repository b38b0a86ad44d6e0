/*
 * Keeps each JSON document in a file of its own under one directory. Read, write and remove check
 * the name before joining it to the directory, and write() and tighten() set the private modes
 * again on what already exists.
 */
#include "platform/system/credentials.h"

#include <sys/stat.h>

#include "platform/system/directories.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv {

CredentialsStore::CredentialsStore(std::string dir) : dir_(std::move(dir)) {}

CredentialsStore CredentialsStore::standard(Directories& dirs) {
  return CredentialsStore(dirs.path(BaseDir::Documents) + "/credentials");
}

bool CredentialsStore::validName(const std::string& name) {
  // With "/" outside the allowed set and a leading dot refused, neither "..", "." nor "a/b" gets
  // through.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<nlohmann::json> CredentialsStore::read(const std::string& name) const {
  // A refused name looks the same to the caller as a missing document.
  if (!validName(name)) return std::nullopt;
  return readJsonFile(dir_ + "/" + name);
}

Status CredentialsStore::write(const std::string& name, const nlohmann::json& document) {
  if (!validName(name)) return Error{-1, "not a credentials name"};
  if (!files::makeDirectory(dir_, 0700)) return Error{-1, "cannot make the credentials directory"};
  // The directory may have been made by someone else with wider rights.
  ::chmod(dir_.c_str(), 0700);
  std::string path = dir_ + "/" + name;
  // The mode is also set after the write, because a file that already exists may keep its old one.
  Status s = files::write(path, toJsonText(document), 0600);
  if (s) ::chmod(path.c_str(), 0600);  // whatever the umask left
  return s;
}

void CredentialsStore::tighten() {
  struct stat st;
  // lstat() does not follow links, so a link in place of the directory is left alone, as is a
  // store not yet made.
  if (::lstat(dir_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  ::chmod(dir_.c_str(), 0700);
  for (const std::string& name : files::list(dir_)) {
    std::string path = dir_ + "/" + name;
    // chmod() would follow a link and change its target, so only regular files are touched;
    // subdirectories are skipped too.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::chmod(path.c_str(), 0600);
  }
}

bool CredentialsStore::remove(const std::string& name) {
  if (!validName(name)) return false;
  return files::remove(dir_ + "/" + name);
}

}  // namespace qv
