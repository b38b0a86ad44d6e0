#pragma once
// The app's directories: documents (kept data), caches (downloads), resources (the installed
// assets), and a temporary directory. The defaults follow the XDG base directories; settings and
// tests may point them elsewhere. Each but the resources is created with mode 0700 when first
// used, and one found open to the group or others is made private then. The program makes one and
// hands it to what reads or writes files by directory (the app through its Platform bundle).
#include <string>

namespace qv {

enum class BaseDir { Resources, Documents, Caches, Temporary };

class Directories {
 public:
  // The standard places.
  Directories();

  void setDocuments(std::string p) { documents_ = std::move(p); }
  void setCaches(std::string p) { caches_ = std::move(p); }
  void setResources(std::string p) { resources_ = std::move(p); }
  void setTemporary(std::string p) { temporary_ = std::move(p); }

  // The directory's absolute path, without a trailing slash; made (0700) if missing, made private
  // if it is not.
  std::string path(BaseDir dir);
  // `file` inside `dir`. The resources directory is the one that holds the "assets" folder, so
  // the screens' names ("assets/...") resolve as they stand.
  std::string pathFor(const std::string& file, BaseDir dir);

 private:
  std::string documents_, caches_, resources_, temporary_;
};

}  // namespace qv
