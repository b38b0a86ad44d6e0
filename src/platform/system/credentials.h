#pragma once
// The platform's protected storage for credentials (the saved sign-in, the saved login): named
// JSON documents, one file each, readable by the user alone (0600 files in a 0700 directory).
// Names are plain file names ("userData.json"); anything that could leave the directory is refused.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/system/directories.h"
#include "platform/system/result.h"

namespace qv {

class CredentialsStore {
 public:
  // The store in `dir` (created 0700 when first written).
  explicit CredentialsStore(std::string dir);
  // The default store: "credentials" under the documents directory.
  static CredentialsStore standard(Directories& dirs);

  // The document, or nothing when it is missing or not JSON.
  std::optional<nlohmann::json> read(const std::string& name) const;
  Status write(const std::string& name, const nlohmann::json& document);
  // True when the document is gone afterwards.
  bool remove(const std::string& name);
  // Makes an existing store private again: the directory 0700, each file in it 0600 (the program
  // does this at start, in case rights were widened since).
  void tighten();

  const std::string& directory() const { return dir_; }
  // Whether `name` may name a document: letters, digits, ".", "_" and "-", not starting with ".".
  static bool validName(const std::string& name);

 private:
  std::string dir_;
};

}  // namespace qv
