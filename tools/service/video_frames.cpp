#include "service/video_frames.h"

#include "service/clips.h"

namespace qv::service {

void storeVideoFrame(Database& db, int64_t mediaId, const std::string& video) {
  std::string frame = videoFrame(video);
  if (frame.empty()) return;
  db.run("INSERT OR REPLACE INTO video_frames (media_id, jpeg) VALUES (?1, ?2)", mediaId, Blob{frame});
}

std::optional<std::string> videoFrameOf(Database& db, int64_t mediaId) {
  Statement stmt = db.query("SELECT jpeg FROM video_frames WHERE media_id = ?1", mediaId);
  if (!stmt.step()) return std::nullopt;
  return stmt.blob(0);
}

}  // namespace qv::service
