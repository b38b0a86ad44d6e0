/*
 * Builds and posts the multipart form of an upload, then reads the answer and stores it. The media
 * type picks the file part and decides whether a duration is sent. UploadReply::of checks only the
 * two values that identify the upload, serverid and uploadID; the rest stays as raw JSON until
 * storeUploadedMedia binds it, with the privacy passing through replyPrivacy first.
 */
#include "app/frame/upload_media_form.h"

#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"

namespace qv::app {

using nlohmann::json;

namespace {

// Indexed by media type minus 1, so the order is fixed: image, audio, video.
constexpr UploadFilePart kFileParts[] = {
    {kUploadPictureFile, "image/jpeg", kUploadPictureFile},
    {kAudioRecordingFile, "audio/3gp", kAudioRecordingFile},
    {"", kLibraryVideoMimeType, "newVideoRecording.3gp"},
};

// Replacing instead of adding a second row relies on serverid being a unique key of the table.
constexpr const char* kUpsertSql =
    "INSERT OR REPLACE INTO userUploads (serverid, accessid, privacyType, uploadType, recordingDuration) "
    "VALUES (?1, ?2, ?3, ?4, ?5)";

}  // namespace

std::optional<UploadFilePart> uploadFilePart(int mediaType) {
  // Keeps the index below within the three entries; type 0 or 4 gives nothing.
  if (mediaType < 1 || mediaType > 3) return std::nullopt;
  return kFileParts[mediaType - 1];
}

Result<MultipartBody> UploadMediaForm::build(Frame& frame, const std::string& boundary) const {
  auto part = uploadFilePart(mediaType);
  if (!part) return Error{-1, "unknown media type " + std::to_string(mediaType)};
  const GlobalUser& user = frame.session.globalUser;
  MultipartBuilder b = boundary.empty() ? MultipartBuilder() : MultipartBuilder(boundary);
  b.addField("userid", storeText(user.userid).value_or(""));
  b.addField("token", storeText(user.token).value_or(""));
  b.addField("action", "datarequest");
  b.addField("subaction", "uploadMedia");
  b.addField("privacyType", std::to_string(privacyType));
  b.addField("mediaType", std::to_string(mediaType));
  if (mediaType != 1) b.addField("recordingDuration", std::to_string(recordingDuration));
  const bool video = mediaType == 3;
  // A video is read from the path the caller gave, since its table entry names no documents file;
  // the other types have a fixed file there.
  const std::string path =
      video ? videoPath : frame.platform.directories.pathFor(part->documentsFile, BaseDir::Documents);
  b.addFile("fileData", path, video ? videoMimeType : part->mimeType,
            fileName.empty() ? part->fileName : fileName);
  return b.build();
}

Handle postUploadMediaForm(Frame& frame, const MultipartBody& body, CompletionFn done, ProgressFn progress) {
  HttpRequest r;
  r.method = HttpRequest::Method::Post;
  r.url = frame.endpoints.globalDataRequestAddress;
  // The content type has to come from the same body, as it names the boundary that separates the
  // parts.
  r.headers = {{"Content-Type", body.contentType}};
  r.body = body.body;
  r.timeoutMs = kUploadTimeoutMs;
  return frame.platform.http.send(std::move(r), std::move(done), std::move(progress));
}

std::optional<UploadReply> UploadReply::of(const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply) return std::nullopt;
  UploadReply r;
  r.stored = reply->ok();
  r.failureReason = reply->failureReason;
  // A refusal returns before the id checks, so the caller still gets the failure reason rather
  // than an empty result.
  if (!r.stored) return r;
  auto serverid = storeInteger(reply->at("serverid"));
  const json& id = reply->at("uploadID");
  // The string test must come before get_ref, which throws on a JSON value of another type.
  if (!serverid || !id.is_string() || !isValidMediaId(id.get_ref<const std::string&>())) return std::nullopt;
  r.serverid = *serverid;
  r.uploadID = id.get<std::string>();
  r.privacyType = reply->at("privacyType");
  r.uploadType = reply->at("uploadType");
  r.recordingDuration = reply->at("recordingDuration");
  return r;
}

int replyPrivacy(const UploadReply& reply, int sentPrivacy) {
  auto p = storeInteger(reply.privacyType);
  // The range is tested before the cast, so a huge number cannot be cut down to a valid one. With
  // 1 sent, a reply of 2 gives 2 and a reply of 7 gives 1.
  return p && *p >= 1 && *p <= 3 ? static_cast<int>(*p) : sentPrivacy;
}

bool storeUploadedMedia(Frame& frame, const UploadReply& reply, int sentPrivacy) {
  // Without an open store nothing is written or logged, and the false result also keeps
  // uploadListener from notifying the library.
  if (!frame.store.globalDB) return false;
  auto st = frame.store.globalDB->cached(kUpsertSql);
  if (!st) {
    frame.platform.console("upload: the row could not be written: " + st.error().message);
    return false;
  }
  auto q = (*st)->query();
  q.bind(1, reply.serverid);
  q.bind(2, reply.uploadID);
  q.bind(3, replyPrivacy(reply, sentPrivacy));
  q.bindJson(4, reply.uploadType);
  q.bindJson(5, reply.recordingDuration);
  if (auto done = q.run(); !done) {
    frame.platform.console("upload: the row could not be written: " + done.error().message);
    return false;
  }
  return true;
}

}  // namespace qv::app
