#include "app/people/upload_manager_store.h"

#include "app/frame/frame.h"
#include "app/frame/store_statement.h"
#include "app/frame/store_values.h"

namespace qv::app {

namespace {

constexpr const char* kCountSql = "SELECT privacyType, COUNT(*) FROM userUploads GROUP BY privacyType";
constexpr const char* kTabSql =
    "SELECT accessid, privacyType, uploadType, recordingDuration FROM userUploads "
    "WHERE privacyType = ?1 ORDER BY serverid DESC";
constexpr const char* kPrivacySql = "UPDATE userUploads SET privacyType = ?1 WHERE accessid = ?2";
constexpr const char* kDeleteSql = "DELETE FROM userUploads WHERE accessid = ?1";

void failed(Frame& frame, const char* what, const std::string& message) {
  frame.platform.console(std::string("uploads: ") + what + " failed: " + message);
}

}  // namespace

std::array<int, 3> countUploadTabs(Frame& frame) {
  std::array<int, 3> counts{0, 0, 0};
  if (!frame.store.globalDB) return counts;
  auto st = frame.store.globalDB->cached(kCountSql);
  if (!st) {
    failed(frame, "the count", st.error().message);
    return counts;
  }
  auto q = (*st)->query();
  while (true) {
    auto row = q.step();
    if (!row || !*row) break;
    auto privacy = storeInteger(q.json(0));
    if (privacy && *privacy >= 1 && *privacy <= 3) counts[*privacy - 1] += static_cast<int>(q.int64(1));
  }
  return counts;
}

std::vector<UploadEntry> readUploadTab(Frame& frame, int tab) {
  std::vector<UploadEntry> list;
  if (!frame.store.globalDB) return list;
  auto st = frame.store.globalDB->cached(kTabSql);
  if (!st) {
    failed(frame, "the tab query", st.error().message);
    return list;
  }
  auto q = (*st)->query();
  q.bind(1, tab);
  while (true) {
    auto row = q.step();
    if (!row || !*row) break;
    UploadEntry e;
    e.accessid = storeText(q.json(0)).value_or("");
    e.privacyType = static_cast<int>(storeInteger(q.json(1)).value_or(0));
    e.uploadType = static_cast<int>(storeInteger(q.json(2)).value_or(0));
    e.recordingDuration = q.json(3);
    list.push_back(std::move(e));
  }
  return list;
}

void storeUploadPrivacy(Frame& frame, const std::string& accessid, int privacyType) {
  runStatement(frame, frame.store.globalDB, kPrivacySql, {int64_t{privacyType}, accessid},
               "uploads: the privacy change failed");
}

void removeStoredUpload(Frame& frame, const std::string& accessid) {
  runStatement(frame, frame.store.globalDB, kDeleteSql, {accessid}, "uploads: the delete failed");
}

}  // namespace qv::app
