#pragma once
// The uploads library's reads and writes of `userUploads` in the memory store: the count of each
// privacy tab, the uploads of one tab newest first, and the local changes to one upload (its
// privacy, its removal). Every value is bound; the access id binds as the text it is stored as.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv::app {

class Frame;

// One upload as a tab lists it.
struct UploadEntry {
  std::string accessid;
  int privacyType = 0;
  int uploadType = 0;
  nlohmann::json recordingDuration;  // as stored (whole seconds)
};

// The numbers of uploads of privacy 1, 2 and 3 (all 0 without a store).
std::array<int, 3> countUploadTabs(Frame& frame);
// The uploads of privacy `tab`, by `serverid` descending.
std::vector<UploadEntry> readUploadTab(Frame& frame, int tab);
// Sets the privacy of the upload `accessid`.
void storeUploadPrivacy(Frame& frame, const std::string& accessid, int privacyType);
// Deletes the upload `accessid`.
void removeStoredUpload(Frame& frame, const std::string& accessid);

}  // namespace qv::app
