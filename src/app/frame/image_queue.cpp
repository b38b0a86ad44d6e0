#include "app/frame/image_queue.h"

#include <algorithm>
#include <utility>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/picture_fit.h"
#include "platform/net/http_client.h"
#include "platform/net/url.h"
#include "platform/system/files.h"

namespace qv::app {

namespace {

std::string pairKey(std::string_view mediaId, std::string_view kind) {
  std::string key(mediaId);
  key += '\n';
  key += kind;
  return key;
}

// A service value (number or text) as query text; absent is empty.
std::string queryText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

std::string downloadAddress(const Frame& frame, const ImageDownloadEntry& e) {
  if (frame.platform.scenes.currentSceneName() == kLoginScene)
    return QueryBuilder().add("imageid", e.imageid).appendTo(frame.endpoints.globalLoginScreenMediaAPI);
  return viewMediaAddress(frame, e.imageid, e.imagetype);
}

void downloadEnded(Frame& frame, size_t index, const HttpResponse& response) {
  ImageDownloadState& s = frame.imageDownloadState;
  s.downloads.erase(index);  // it has ended and leaves the in-flight set
  s.concurrentImageDownloads = std::max(0, s.concurrentImageDownloads - 1);
  // A failed download is not tried again in this run; a status other than 200 leaves no file.
  if (response.networkError || response.status != 200) return;
  const ImageDownloadEntry& e = s.imageDownloadQueue[index];
  // A body that is no picture must not stay as if it were one: the next run asks again.
  const std::string path = frame.platform.directories.pathFor(e.imagefilename, BaseDir::Caches);
  if (!decodedPictureSize(path)) {
    files::remove(path);
    return;
  }
  replaceDownloadedImages(frame, e.imageid, e.imagetype);
}

void downloadImage(Frame& frame, size_t index) {
  ImageDownloadState& s = frame.imageDownloadState;
  const ImageDownloadEntry& e = s.imageDownloadQueue[index];
  HttpRequest request;
  request.method = HttpRequest::Method::Get;
  request.url = downloadAddress(frame, e);
  // The same directory the display's Image objects read from.
  request.downloadPath = frame.platform.directories.pathFor(e.imagefilename, BaseDir::Caches);
  // In flight until downloadEnded takes it out.
  s.downloads[index];
  Handle h = frame.platform.http.send(
      std::move(request), [&frame, index](const HttpResponse& r) { downloadEnded(frame, index, r); });
  if (auto it = s.downloads.find(index); it != s.downloads.end()) it->second = std::move(h);
}

// Drops replacement entries whose placeholder is gone, once the list has doubled since the last
// sweep (rows register a placeholder every time they are drawn again).
void sweepReplacements(ImageDownloadState& s) {
  auto& list = s.imageDownloadReplacementQueue;
  if (list.size() < s.replacementSweepAt) return;
  std::erase_if(list, [](const ImageReplacementEntry& r) { return r.imageObject.expired(); });
  s.replacementSweepAt = std::max<size_t>(64, list.size() * 2);
}

}  // namespace

std::string viewMediaAddress(const Frame& frame, std::string_view mediaId,
                             std::optional<std::string_view> imagetype) {
  QueryBuilder q;
  q.add("userid", queryText(frame.session.globalUser.userid));
  q.add("token", queryText(frame.session.globalUser.token));
  q.add("mediaid", mediaId);
  if (imagetype) q.add("imagetype", *imagetype);
  return q.appendTo(frame.endpoints.globalViewMediaAddress);
}

ImageSource loadImage(Frame& frame, const std::string& mediaId, const std::string& kind) {
  if (mediaId == kNoImageId)
    return {kDefaultProfileImage, BaseDir::Resources, ImageState::Cached, std::nullopt};
  if (!isValidMediaId(mediaId))
    return {kDownloadPlaceholder, BaseDir::Resources, ImageState::Downloading, std::nullopt};
  std::string fileName = imageCacheFileName(mediaId, kind);
  if (isCached(frame.platform.directories, fileName))
    return {fileName, BaseDir::Caches, ImageState::Cached, std::nullopt};
  queueImageDownload(frame, mediaId, fileName, kind);
  if (kind == "highResThumb") {
    std::string thumb = imageCacheFileName(mediaId, "thumb");
    if (isCached(frame.platform.directories, thumb))
      return {thumb, BaseDir::Caches, ImageState::Downloading, std::nullopt};
  }
  return {kDownloadPlaceholder, BaseDir::Resources, ImageState::Downloading, std::move(fileName)};
}

void imageReplacement(Frame& frame, const std::string& mediaId, const std::string& kind,
                      const std::shared_ptr<Image>& placeholder, std::optional<Color> strokeColor) {
  if (!placeholder || !isValidMediaId(mediaId)) return;
  ImageDownloadState& s = frame.imageDownloadState;
  sweepReplacements(s);
  s.imageDownloadReplacementQueue.push_back({mediaId, kind, placeholder, strokeColor});
}

void queueImageDownload(Frame& frame, const std::string& mediaId, const std::string& fileName,
                        const std::string& kind) {
  if (!isValidMediaId(mediaId) || !isPlainCacheFileName(fileName)) return;
  ImageDownloadState& s = frame.imageDownloadState;
  if (!s.queuedPairs.insert(pairKey(mediaId, kind)).second) return;
  s.imageDownloadQueue.push_back({mediaId, fileName, kind, 0});
  s.waiting.push_back(s.imageDownloadQueue.size() - 1);
  processImageQueue(frame, false);
}

void processImageQueue(Frame& frame, bool forced) {
  ImageDownloadState& s = frame.imageDownloadState;
  if (!forced && s.imageDownloadQueueProcessing) return;
  s.imageDownloadQueueProcessing = 1;

  // Newest first: pick what starts now, then start it (a completion may run inside send()).
  const bool sawWaiting = !s.waiting.empty();
  std::vector<size_t> starting;
  while (!s.waiting.empty() && s.concurrentImageDownloads < s.concurrentImageDownloadLimit) {
    size_t index = s.waiting.back();
    s.waiting.pop_back();
    s.imageDownloadQueue[index].status = 1;
    ++s.concurrentImageDownloads;
    starting.push_back(index);
  }
  if (sawWaiting) {
    // The next pass replaces this one's spent handle.
    s.nextPass = frame.platform.loop.after(kImageQueuePassMs, [&frame] { processImageQueue(frame, true); });
  } else {
    s.imageDownloadQueueProcessing = 0;
  }
  for (size_t index : starting) downloadImage(frame, index);
}

void replaceDownloadedImages(Frame& frame, const std::string& mediaId, const std::string& kind) {
  ImageDownloadState& s = frame.imageDownloadState;
  // Take this pair's entries out first: they are handled from here on.
  std::vector<ImageReplacementEntry> mine;
  std::erase_if(s.imageDownloadReplacementQueue, [&](ImageReplacementEntry& r) {
    if (r.imageid != mediaId || r.imagetype != kind) return false;
    mine.push_back(std::move(r));
    return true;
  });
  const std::string fileName = imageCacheFileName(mediaId, kind);
  for (const ImageReplacementEntry& r : mine) {
    std::shared_ptr<Image> placeholder = r.imageObject.lock();
    if (!placeholder || !placeholder->parent()) continue;  // its screen went away
    Group* group = placeholder->parent();
    const float w = placeholder->width(), h = placeholder->height();
    const Point topLeft = placeholder->localTransform().map({0, 0});
    auto image = Image::make(frame.platform.directories, fileName, BaseDir::Caches, w, h);
    image->name = placeholder->name;
    image->setStroke(Paint::solid(r.strokeColor.value_or(rgb(0, 0, 0, 50))), placeholder->strokeWidth());
    image->setReferencePoint(Anchor::TopLeft);
    image->setPosition(topLeft.x, topLeft.y);
    // In the placeholder's slot: badges, covers and play images drawn over it stay over it.
    group->insert(group->indexOf(placeholder.get()), image);
    placeholder->removeSelf();
  }
}

}  // namespace qv::app
