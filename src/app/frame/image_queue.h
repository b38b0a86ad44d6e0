#pragma once
// The picture download queue: `loadImage` says what a screen shows now (the cached file, or a
// placeholder while the file is fetched); missing files are fetched by one process-wide queue of
// at most four downloads, newest request first, each (media id, kind) pair at most once per run;
// when a file arrives, every placeholder registered for it with `imageReplacement` is swapped for
// the picture in place.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/frame/image_cache.h"
#include "platform/display/display_object.h"
#include "platform/display/types.h"
#include "platform/loop/handle.h"
#include "platform/system/directories.h"

namespace qv::app {

class Frame;

enum class ImageState {
  Cached,       // the file is the wanted picture
  Downloading,  // the wanted picture is being fetched; the file stands in for it
};

// What `loadImage` gives: the file to show now, its directory and its state; `awaitedFile` is set
// when the download placeholder is returned for a picture being fetched (the awaited file name).
struct ImageSource {
  std::string file;
  BaseDir dir = BaseDir::Resources;
  ImageState state = ImageState::Cached;
  std::optional<std::string> awaitedFile;

  bool downloading() const { return state == ImageState::Downloading; }
};

// One pair asked for in this run. `status` 0 waiting, 1 started (kept for the rest of the run).
struct ImageDownloadEntry {
  std::string imageid, imagefilename, imagetype;
  int status = 0;
};

// A placeholder waiting for its picture. Entries are dropped once handled.
struct ImageReplacementEntry {
  std::string imageid, imagetype;
  std::weak_ptr<Image> imageObject;
  std::optional<Color> strokeColor;  // the outline colour the picture takes (else black at 50)
};

// The queue's state, one for the whole process (a member of the Frame); it is not reset at
// sign-out or at a new launch.
struct ImageDownloadState {
  int concurrentImageDownloads = 0;
  int concurrentImageDownloadLimit = 4;
  // Every pair asked for, in the order first asked for.
  std::vector<ImageDownloadEntry> imageDownloadQueue;
  int imageDownloadQueueProcessing = 0;
  std::vector<ImageReplacementEntry> imageDownloadReplacementQueue;

  // Bookkeeping: the pairs seen (id "\n" kind), the positions of the waiting entries (oldest
  // first), the next pass, the downloads in flight by position (each leaves when it completes; the
  // rest are cancelled with the state), and when the replacement list is next swept of
  // placeholders that are gone.
  std::unordered_set<std::string> queuedPairs;
  std::vector<size_t> waiting;
  Handle nextPass;
  std::map<size_t, Handle> downloads;
  size_t replacementSweepAt = 64;
};

// Milliseconds between two passes of the queue while something waits.
inline constexpr int64_t kImageQueuePassMs = 200;

// What to show for (media id, kind) now. "0" gives the grey default profile picture; a missing
// file is queued and the download placeholder (or, for "highResThumb", the cached "thumb" of the
// id) is returned as "downloading". An id that is not a valid media id is never fetched and gives
// the placeholder (without an awaited file).
ImageSource loadImage(Frame& frame, const std::string& mediaId, const std::string& kind);

// Registers `placeholder` to be replaced by the (media id, kind) picture once it has been fetched
// with success; `strokeColor` is the outline colour the picture is to take. Starts no download.
void imageReplacement(Frame& frame, const std::string& mediaId, const std::string& kind,
                      const std::shared_ptr<Image>& placeholder, std::optional<Color> strokeColor = {});

// Queues the pair unless it was queued before in this run, and runs the queue.
void queueImageDownload(Frame& frame, const std::string& mediaId, const std::string& fileName,
                        const std::string& kind);
// One pass of the queue: starts waiting downloads, newest first, while fewer than the limit run,
// and runs again (forced) after 200 ms while anything waited. Unforced it does nothing while the
// queue is active.
void processImageQueue(Frame& frame, bool forced);
// Swaps every waiting placeholder of the pair for the cached picture.
void replaceDownloadedImages(Frame& frame, const std::string& mediaId, const std::string& kind);

// The media endpoint's address for a media id: `userid`, `token`, `mediaid` and, when given,
// `imagetype` (audio and video are fetched without it), each value percent-encoded.
std::string viewMediaAddress(const Frame& frame, std::string_view mediaId,
                             std::optional<std::string_view> imagetype);

}  // namespace qv::app
