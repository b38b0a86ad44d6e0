#include "app/frame/full_screen_image.h"

#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/image_queue.h"
#include "app/frame/navigation.h"
#include "app/frame/picture_fit.h"
#include "app/frame/report_dialog.h"
#include "platform/system/directories.h"
#include "platform/system/files.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kDefaultImageSize = 100;
constexpr float kSpinnerSize = 90;
constexpr const char* kMainKind = "main";

// The media id as text: a number the caller passed becomes its digits; anything else no picture.
std::string idText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  // The integer 42 becomes "42", so it compares equal to an earlier opening that passed the string
  // "42".
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  return std::string(kNoImageId);
}

}  // namespace

FullScreenImageScene::FullScreenImageScene(Frame& frame) : AppScene(frame) {}

FullScreenImageScene::~FullScreenImageScene() = default;

void FullScreenImageScene::create(const json&) {
  HeaderOptions o;
  // The handler reads shownId_ and shownOwner_ at the tap, so this one button serves whichever
  // picture is current.
  o.rightButtons = {{"assets/reportUser.png", 28,
                     [this] { reportMedia(frame(), shownId_, shownOwner_, kReportModeMedia); }}};
  header_ = buildStandardHeader(frame(), view(), std::move(o));
  // Made without a title: the owner's name comes with the first opening.
  header_.titleText->removeSelf();
  // Later titles are held in title_, so nothing may reach for the title through the header after
  // this.
  header_.titleText = nullptr;
}

void FullScreenImageScene::willEnter(const json& params) {
  const ImageViewParams p = ImageViewParams::read(params);
  const std::string id = idText(p.imageid);
  const std::string owner = p.ownerUsername.is_string() ? p.ownerUsername.get<std::string>() : std::string();
  // This has to happen before show overwrites shownId_, because show only adds a picture. With an
  // unchanged id the picture and its gesture object are left untouched.
  if ((!hasShownId_ || id != shownId_) && picture_) removePicture();
  if ((!hasShownOwner_ || owner != shownOwner_) && title_) {
    title_->removeSelf();
    title_ = nullptr;
  }
  show(id, owner);
}

void FullScreenImageScene::show(const std::string& id, const std::string& owner) {
  if (!hasShownOwner_ || owner != shownOwner_) {
    shownOwner_ = owner;
    hasShownOwner_ = true;
    title_ =
        makeHeaderTitle(frame(), owner, frame().look.screen.left + kHeaderBackAreaWidth + kHeaderTitleGap);
    header_.mainHeaderContainer->insert(title_);
  }
  if (hasShownId_ && id == shownId_) return;
  shownId_ = id;
  hasShownId_ = true;
  if (spinner_) {
    spinner_->removeSelf();
    spinner_ = nullptr;
  }

  const ScreenFrame& s = frame().look.screen;
  const float contentTop = frame().look.contentTop;
  if (id == kNoImageId || !isValidMediaId(id)) {
    // No picture (or an id no file may be named after): the grey default, without gestures.
    auto img = Image::make(frame().platform.directories, kDefaultProfileImage, BaseDir::Resources,
                           kDefaultImageSize, kDefaultImageSize);
    img->name = "fullScreenPicture";
    img->setReferencePoint(Anchor::Center);
    img->setPosition((s.left + s.right) / 2, contentTop + (s.bottom - contentTop) / 2);
    view().insert(img);
    picture_ = img;
  } else if (!showCached(id)) {
    SpinnerOptions so;
    so.size = kSpinnerSize;
    so.left = (s.left + s.right) / 2 - kSpinnerSize / 2;
    so.top = (s.bottom - contentTop) / 2 - kSpinnerSize / 2;
    spinner_ = Spinner::make(frame().platform.loop, so);
    spinner_->name = "fullScreenSpinner";
    view().insert(spinner_);
    spinner_->start();
    if (!downloads_.count(id)) download(id);
  }
  header_.mainHeaderContainer->toFront();
}

bool FullScreenImageScene::showCached(const std::string& id) {
  const std::string file = imageCacheFileName(id, kMainKind);
  if (!isCached(frame().platform.directories, file)) return false;
  const std::string path = frame().platform.directories.pathFor(file, BaseDir::Caches);
  std::optional<Size> natural = decodedPictureSize(path);
  if (!natural) {
    // Left in place, the file would pass isCached at every later opening. With false returned,
    // show goes on to fetch the picture again.
    files::remove(path);
    return false;
  }
  const ScreenFrame& s = frame().look.screen;
  const float contentTop = frame().look.contentTop;
  const Size fitted = fitPicture(*natural, s.right, s.bottom - contentTop);
  auto img = Image::make(frame().platform.directories, file, BaseDir::Caches, fitted.width, fitted.height);
  img->name = "fullScreenPicture";
  img->setReferencePoint(Anchor::Center);
  // The middle of the area below the header: with contentTop 64 and bottom 480 the y is 64 + 208 =
  // 272. The gesture receives the same point as the picture's home.
  home_ = {(s.left + s.right) / 2, contentTop + (s.bottom - contentTop) / 2};
  img->setPosition(home_.x, home_.y);
  view().insert(img);
  picture_ = img;
  gesture_ = std::make_unique<PictureGesture>(frame(), picture_, home_);
  return true;
}

void FullScreenImageScene::download(const std::string& id) {
  HttpRequest request;
  request.method = HttpRequest::Method::Get;
  request.url = viewMediaAddress(frame(), id, kMainKind);
  request.downloadPath =
      frame().platform.directories.pathFor(imageCacheFileName(id, kMainKind), BaseDir::Caches);
  // The empty entry must exist before send, so that a completion running inside it finds something
  // to erase. A missing entry afterwards means the request has already ended.
  downloads_[id];
  Handle h = frame().platform.http.send(std::move(request),
                                        [this, id](const HttpResponse& r) { downloadEnded(id, r); });
  // The completion may already have run inside send().
  if (auto it = downloads_.find(id); it != downloads_.end())
    it->second = std::move(h);
  else
    h.release();
}

void FullScreenImageScene::downloadEnded(const std::string& id, const HttpResponse& response) {
  // The entry goes first, so that each early return below leaves the id free to be requested
  // again.
  if (auto it = downloads_.find(id); it != downloads_.end()) {
    it->second.release();
    downloads_.erase(it);
  }
  if (response.networkError || response.status != 200) return;  // the spinner keeps turning
  // A body that is no picture must not stay as if it were one.
  const std::string path =
      frame().platform.directories.pathFor(imageCacheFileName(id, kMainKind), BaseDir::Caches);
  if (!decodedPictureSize(path)) {
    files::remove(path);
    return;
  }
  // The file stays in the caches directory, where showCached finds it at a later opening.
  if (id != shownId_ || picture_) return;  // another picture was asked for meanwhile
  if (spinner_) {
    spinner_->removeSelf();
    spinner_ = nullptr;
  }
  showCached(id);
  header_.mainHeaderContainer->toFront();
}

void FullScreenImageScene::removePicture() {
  // The gesture was built on this picture, so it goes before the picture does. picture_ must not
  // be null here; willEnter checks it.
  gesture_.reset();
  picture_->removeSelf();
  picture_ = nullptr;
}

void FullScreenImageScene::enter(const json&) {
  visit(frame().screenSlots.globalBackKeyFunction.set([this] { sceneBack(frame()); }));
  // The stage is shared by the screens, so the two-finger setting needed for pinching is on only
  // from enter to exit.
  frame().platform.stage.setMultitouch(true);
}

void FullScreenImageScene::exit(const std::string&) {
  frame().platform.stage.setMultitouch(false);
}

}  // namespace qv::app
