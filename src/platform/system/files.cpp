#include "platform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace qv::files {

namespace {
Error errnoError(const std::string& what) {
  // The braces evaluate left to right, so the code is copied from errno before the message is
  // built.
  return Error{errno, what + ": " + std::strerror(errno)};
}

std::string parentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string tempName(const std::string& path) {
  static std::mt19937_64 gen{std::random_device{}()};
  static const char* hex = "0123456789abcdef";
  std::string suffix;
  for (int i = 0; i < 12; ++i) suffix += hex[gen() % 16];
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + name + ".tmp-" + suffix;
}

// A new file for `path`'s temporary content: opened for writing, created with `mode`, never one
// that was there before. The descriptor, or -1 with errno set.
int createTemporary(const std::string& tmp, unsigned mode) {
  return ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
}
}  // namespace

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<std::string> read(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errnoError("cannot open " + path);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Error{EISDIR, "cannot read " + path + ": is a directory"};
  }
  std::string out;
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  // Runs to the end of the file, so content beyond the reserved size is kept too.
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Error e = errnoError("cannot read " + path);
      ::close(fd);
      return e;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

Status write(const std::string& path, std::string_view data, unsigned mode) {
  std::string tmp = tempName(path);
  int fd = createTemporary(tmp, mode);
  if (fd < 0) return errnoError("cannot write " + path);
  // A failure: the reason (errno, read first), the descriptor closed while still open, and the
  // temporary file removed.
  auto fail = [&](bool fdOpen) {
    Error e = errnoError("cannot write " + path);
    if (fdOpen) ::close(fd);
    ::unlink(tmp.c_str());
    return e;
  };
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(true);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(true);
  if (::close(fd) != 0) return fail(false);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(false);
  return {};
}

Status createEmpty(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                  static_cast<mode_t>(kFileMode));
  if (fd < 0) return errnoError("cannot make " + path);
  // A file that existed keeps its own rights through O_CREAT.
  if (::fchmod(fd, static_cast<mode_t>(kFileMode)) != 0) {
    Error e = errnoError("cannot make " + path);
    ::close(fd);
    return e;
  }
  if (::close(fd) != 0) return errnoError("cannot make " + path);
  return {};
}

bool remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

Status moveTo(const std::string& from, const std::string& to) {
  // A hard link fails with EEXIST instead of replacing the target, which rename() would do.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) return errnoError("cannot move " + from);
    return {};
  }
  if (errno == EEXIST) return errnoError("cannot move " + from + " to " + to);
  // Errors such as ENOENT for a missing source or EXDEV across file systems end here.
  if (errno != EPERM && errno != ENOTSUP) return errnoError("cannot move " + from);
  // A file system without hard links.
  if (exists(to)) return Error{EEXIST, "cannot move " + from + " to " + to + ": " + std::strerror(EEXIST)};
  if (::rename(from.c_str(), to.c_str()) != 0) return errnoError("cannot move " + from);
  return {};
}

Result<std::string> makeTemporaryBeside(const std::string& target, unsigned mode) {
  std::string tmp = tempName(target);
  int fd = createTemporary(tmp, mode);
  if (fd < 0) return errnoError("cannot write " + target);
  if (::close(fd) != 0) {
    Error e = errnoError("cannot write " + target);
    ::unlink(tmp.c_str());
    return e;
  }
  return tmp;
}

Status replace(const std::string& from, const std::string& to) {
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return errnoError("cannot move " + from);
  if (!S_ISREG(st.st_mode)) return Error{EINVAL, "cannot move " + from + ": not a regular file"};
  // rename() would also put a directory in the place of an empty one; a file never goes there.
  if (isDirectory(to)) return Error{EISDIR, "cannot replace " + to + ": is a directory"};
  if (::rename(from.c_str(), to.c_str()) != 0) return errnoError("cannot replace " + to);
  return {};
}

std::vector<std::string> list(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // stat() follows symbolic links, so a link to a regular file is listed and a dangling one is
    // not.
    if (::stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

int64_t size(const std::string& path) {
  struct stat st;
  // A directory also gives -1.
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::optional<int64_t> accessTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_atime);
}

bool makeDirectory(const std::string& dir, unsigned mode) {
  if (dir.empty()) return false;
  if (isDirectory(dir)) return true;
  std::string parent = parentOf(dir);
  // Missing parents are made from the top down. The recursion ends at an existing directory, or at
  // "/" or ".", which are their own parents.
  if (parent != dir && !isDirectory(parent) && !makeDirectory(parent, mode)) return false;
  // EEXIST may mean that another process made it meanwhile; the final check tells a directory from
  // a file of that name.
  if (::mkdir(dir.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  return isDirectory(dir);
}

}  // namespace qv::files
