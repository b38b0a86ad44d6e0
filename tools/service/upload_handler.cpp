// uploadMedia: a picture, audio clip or video from a multipart form. Pictures are checked by decoding
// them and stored anew as JPEG; clips are stored as sent. Each upload gets a random media id.
#include <QByteArray>

#include "service/credentials.h"
#include "service/handlers.h"
#include "service/images.h"
#include "service/refusal.h"
#include "service/video_frames.h"

namespace qv::service::handlers {

using nlohmann::json;

namespace {
constexpr size_t kMediaIdLength = 16;

// Both bounds are inclusive. Text that does not parse and a number out of range end in the same
// refusal, which names the field.
int64_t decimalField(const Fields& fields, std::string_view key, int64_t low, int64_t high) {
  std::optional<int64_t> value = parseDecimal(fields.text(key));
  if (!value || *value < low || *value > high)
    throw Refusal("The field \"" + std::string(key) + "\" is not a valid number.");
  return *value;
}

// The default case stands for type 3, since uploadMedia has already limited the type to 1 to 3.
const char* mimeTypeFor(int64_t mediaType) {
  switch (mediaType) {
    case 1:
      return "image/jpeg";
    case 2:
      return "audio/3gp";
    default:
      return "video/3gp";
  }
}
}  // namespace

json uploadMedia(Context& ctx, const UploadedFile& file) {
  int64_t privacy = decimalField(ctx.fields, "privacyType", 1, 5);
  int64_t mediaType = decimalField(ctx.fields, "mediaType", 1, 3);
  int64_t duration = 0;
  if (mediaType != 1) duration = decimalField(ctx.fields, "recordingDuration", 0, 24 * 3600);
  if (file.content.empty()) throw Refusal("The upload holds no file.");

  std::string stored = file.content;
  if (mediaType == 1) {
    QByteArray jpeg =
        normaliseUploadedImage(QByteArray(file.content.data(), static_cast<qsizetype>(file.content.size())));
    if (jpeg.isEmpty()) throw Refusal("The picture could not be read.");
    stored = jpeg.toStdString();
  }

  std::string accessId = randomHex(kMediaIdLength);
  ctx.db.run(
      "INSERT INTO media (access_id, owner, privacy, type, duration, mime, data, created) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      accessId, ctx.user, privacy, mediaType, duration, mimeTypeFor(mediaType), Blob{stored}, ctx.now);
  const int64_t serverid = ctx.db.lastInsertId();
  if (mediaType == 3) storeVideoFrame(ctx.db, serverid, stored);
  return {{"serverid", serverid},
          {"uploadID", accessId},
          {"privacyType", privacy},
          {"uploadType", mediaType},
          {"recordingDuration", duration}};
}

}  // namespace qv::service::handlers
