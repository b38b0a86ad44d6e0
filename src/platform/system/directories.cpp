#include "platform/system/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv {

namespace {
std::string standard(QStandardPaths::StandardLocation loc, const char* leaf) {
  QString base = QStandardPaths::writableLocation(loc);
  if (base.isEmpty()) base = QDir::homePath() + "/." + leaf;
  return QDir(base).filePath("quorvine").toStdString();
}

// Makes the directory (mode 0700) when it is missing, and takes the group's and others' rights
// from one that has them; an existing private one costs a single stat.
void makePrivateDir(const std::string& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if ((st.st_mode & 077) != 0) ::chmod(p.c_str(), st.st_mode & 0700);
    return;
  }
  QDir().mkpath(QString::fromStdString(p));
  ::chmod(p.c_str(), 0700);
}
}  // namespace

Directories::Directories() {
  // GenericDataLocation / GenericCacheLocation are the XDG data and cache homes.
  documents_ = standard(QStandardPaths::GenericDataLocation, "local/share");
  caches_ = standard(QStandardPaths::GenericCacheLocation, "cache");
#ifdef QV_DEFAULT_ASSETS_DIR
  resources_ = QFileInfo(QString(QV_DEFAULT_ASSETS_DIR)).absolutePath().toStdString();
#endif
  temporary_ = QDir::temp().filePath("quorvine-" + QString::number(::getuid())).toStdString();
}

std::string Directories::path(BaseDir dir) {
  switch (dir) {
    case BaseDir::Documents:
      makePrivateDir(documents_);
      return documents_;
    case BaseDir::Caches:
      makePrivateDir(caches_);
      return caches_;
    case BaseDir::Temporary:
      makePrivateDir(temporary_);
      return temporary_;
    case BaseDir::Resources:
      return resources_;
  }
  return documents_;
}

std::string Directories::pathFor(const std::string& file, BaseDir dir) {
  return path(dir) + "/" + file;
}

}  // namespace qv
