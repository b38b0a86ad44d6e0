#include "app/frame/advertising.h"

#include <algorithm>

#include "app/frame/app_transition.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/header_bar.h"
#include "app/frame/header_button.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"
#include "app/frame/touch_blocker.h"
#include "platform/display/text_image.h"
#include "platform/net/url.h"
#include "platform/system/files.h"

namespace qv::app {

using nlohmann::json;

Advertising::Advertising(Frame& frame) : frame_(frame) {}

Advertising::~Advertising() = default;

// --- asking for an ad

void Advertising::requestAd() {
  // A direct call takes the place of the pending tick. The timer is armed again only by an
  // unusable answer or a completed checkAd, so an early return here leaves the cycle stopped until
  // the next call.
  refreshTimer_.cancel();
  Frame& f = frame_;
  if (f.ads.globalLiveAdsEnabled != 1 || !f.session.globalUser.signedIn()) return;
  // An unknown user agent is passed as an empty text, which adRequestAddress refuses.
  auto address = adRequestAddress(f.platform.settings.adHost, f.ads.mmData, f.ads.userAgent.value_or(""));
  if (!address) return;
  HttpRequest request;
  request.url = *address;
  adRequest_ = f.platform.http.send(std::move(request), [this](const HttpResponse& r) { adAnswer(r); });
}

void Advertising::adAnswer(const HttpResponse& response) {
  // A failed request ends the cycle until the next displayAd or click asks again; any answer
  // (an error status, no content) goes on, and one without an ad asks again after a while.
  if (response.networkError) return;
  processAd(response.status == 200 ? response.body : std::string());
}

void Advertising::processAd(const std::string& answer) {
  std::optional<AdAnswer> ad = answer.empty() ? std::nullopt : parseAdAnswer(answer);
  if (!ad) {
    armRefresh(kAdRetryMs);
    return;
  }
  const std::string file = adImageFileName(*ad);
  const std::string path = frame_.platform.directories.pathFor(file, BaseDir::Caches);
  // The file name comes from the ad's ids, so an ad seen before skips the download. The cached
  // file is not decoded here; checkAdNetworkListener does that before the ad becomes ready.
  if (files::exists(path)) {
    imageReady(*ad);
    return;
  }
  HttpRequest request;
  request.url = ad->imageURL;
  request.downloadPath = path;
  // The callback holds its own copies of the ad and the path, since both locals are gone when the
  // response arrives.
  imageDownload_ =
      frame_.platform.http.send(std::move(request), [this, ad = *ad, path](const HttpResponse& r) {
        // Only a picture that decodes becomes the ad; anything else is dropped like a network error.
        auto picture = r.ok() && r.status == 200 ? decodeImage(path) : nullptr;
        if (!picture || imageSize(*picture).width <= 0 || imageSize(*picture).height <= 0) {
          // A leftover file would pass the exists test above the next time this ad comes and be
          // taken for a cached picture.
          files::remove(path);
          return;
        }
        imageReady(ad);
      });
}

void Advertising::imageReady(const AdAnswer& ad) {
  // Set before the request goes out, because checkAdNetworkListener finds the picture through
  // adImageFile.
  frame_.ads.adImageFile = adImageFileName(ad);
  frame_.ads.adClickURL = ad.link;
  sendCheckAd(ad);
}

void Advertising::sendCheckAd(const AdAnswer& ad) {
  Frame& f = frame_;
  // Without a service address the ad is not registered, and adReady keeps its value.
  if (f.platform.settings.serviceBase.empty()) return;
  HttpRequest request;
  request.method = HttpRequest::Method::Post;
  request.url = f.platform.settings.serviceBase + kCheckAdPath;
  request.headers = {{"Content-Type", kFormContentType}};
  request.body = checkAdBody(storeText(f.session.globalUser.userid).value_or(""), ad);
  checkAd_ =
      f.platform.http.send(std::move(request), [this](const HttpResponse& r) { checkAdNetworkListener(r); });
}

void Advertising::checkAdNetworkListener(const HttpResponse& response) {
  Frame& f = frame_;
  auto reply = ServiceReply::of(response);
  // No reply, or one without the ad's id, is a network error: nothing changes, nothing is armed.
  if (!reply || reply->at("adID").is_null()) return;
  // The rows need the picture's size: a cached file that does not decode is dropped with the ad,
  // so that the next answer for it downloads it again.
  const std::string path = f.platform.directories.pathFor(f.ads.adImageFile, BaseDir::Caches);
  auto picture = decodeImage(path);
  // A picture that did not decode counts as size zero, so one test covers both cases and also
  // guards the division by the width below.
  Size size = picture ? imageSize(*picture) : Size{};
  if (size.width <= 0 || size.height <= 0) {
    files::remove(path);
    return;
  }
  // The picture is scaled to the screen's width with its proportions kept: 640 by 100 on a screen
  // 320 wide gives a height of 100 * 320 / 640 = 50.
  f.ads.adWidth = f.look.screen.right;
  f.ads.adHeight = size.height * f.ads.adWidth / size.width;
  f.ads.adID = reply->at("adID");
  f.ads.adReady = 1;
  // A refreshTime that yields no integer counts as 5 seconds. A value of 2 is raised to 5 and arms
  // 5000 ms, while 120 arms 120000 ms.
  int64_t seconds = storeInteger(reply->at("refreshTime")).value_or(kAdRefreshMinSeconds);
  armRefresh(std::clamp(seconds, kAdRefreshMinSeconds, kAdRefreshMaxSeconds) * 1000);
}

void Advertising::armRefresh(int64_t ms) {
  refreshTimer_ = frame_.platform.loop.after(ms, [this] { requestAd(); });
}

// --- showing and clicking

DisplayAdResult Advertising::displayAd() {
  Frame& f = frame_;
  // The caller gets status 0 at once; the ad requested here can only serve a later call.
  if (f.ads.adReady != 1) {
    requestAd();
    return {};
  }
  sendDataRequest(
      f,
      {{"subaction", "adView"}, {"adID", f.ads.adID}, {"viewedScene", f.platform.scenes.currentSceneName()}});
  // The values are matched by position, and DisplayAdResult declares height before width. Swapping
  // them would still compile.
  return {1, f.ads.adImageFile, f.ads.adHeight, f.ads.adWidth};
}

void Advertising::adClick(const std::string& sceneName) {
  Frame& f = frame_;
  if (f.ads.advertismentShowing == 1 || viewState_ == ClickViewState::SlidingIn) return;
  releaseClickView();

  const ScreenFrame& screen = f.look.screen;
  view_ = Group::make();
  view_->name = "adClickView";
  auto backdrop = Rect::make(screen.left, f.look.statusBarScreenTop, screen.right - screen.left,
                             screen.bottom - f.look.statusBarScreenTop);
  backdrop->name = "adClickViewBackground";
  backdrop->setFill(Paint::solid(f.look.contentBackgroundColor));
  backdrop->setTouchListener(globalPreventBleed);
  view_->insert(backdrop);
  HeaderOptions h;
  h.title = kAdClickViewTitle;
  h.titlebarTakesTouches = true;
  StandardHeader header = buildStandardHeader(f, *view_, std::move(h));
  // The back area closes the view and shows no pressed colour.
  const Paint barFill = f.look.headerBackgroundColor;
  attachHeaderButtonRule(*header.titlebarBackButtonBackground, HeaderButtonSide::Left, barFill, barFill,
                         [this] { closeAdClickView(); });
  f.platform.stage.overlayLayer()->insert(view_);

  view_->setX(screen.right - screen.left);
  viewState_ = ClickViewState::SlidingIn;
  slide_ = moveTo(f, view_, {.x = 0, .onComplete = [this] { clickViewArrived(); }, .time = kAdClickSlideMs});
  sendDataRequest(f, {{"subaction", "adClick"}, {"adID", f.ads.adID}, {"clickedScene", sceneName}});
}

void Advertising::clickViewArrived() {
  Frame& f = frame_;
  viewState_ = ClickViewState::Shown;
  f.ads.advertismentShowing = 1;
  const ScreenFrame& screen = f.look.screen;
  WebViewEvents events;
  events.onLoaded = [this](const std::string&) {
    // A page that finishes after the view was closed releases the view and itself.
    if (closing()) releaseClickView();
  };
  webView_ = f.platform.webViews.newWebView(
      Bounds{screen.left, f.look.contentTop, screen.right, screen.bottom}, std::move(events));
  webView_->load(f.ads.adClickURL);
  requestAd();
}

void Advertising::closeAdClickView() {
  Frame& f = frame_;
  if (!view_ || closing()) return;
  viewState_ = ClickViewState::SlidingOut;
  const ScreenFrame& screen = f.look.screen;
  const float width = screen.right - screen.left;
  if (webView_) {
    Bounds b = webView_->bounds();
    webView_->setBounds(Bounds{b.xMin + width, b.yMin, b.xMax + width, b.yMax});
  }
  slide_ = moveTo(f, view_,
                  {.x = width,
                   .onComplete =
                       [this] {
                         viewState_ = ClickViewState::Closed;
                         frame_.ads.advertismentShowing = 0;
                       },
                   .time = kAdClickSlideMs});
}

void Advertising::releaseClickView() {
  // The first adClick gets here with nothing kept, so every step has to accept an absent view.
  slide_.cancel();
  webView_.reset();
  if (view_) view_->removeSelf();
  view_.reset();
}

// --- the user agent

void Advertising::loadUserAgent() {
  Frame& f = frame_;
  const std::string path = f.platform.directories.pathFor(kUserAgentFile, BaseDir::Documents);
  if (files::exists(path)) {
    if (auto text = files::read(path)) f.ads.userAgent = *text;
    return;
  }
  if (f.platform.settings.serviceBase.empty()) return;
  const ScreenFrame& screen = f.look.screen;
  WebViewEvents events;
  events.onLoaded = [this](const std::string& url) { userAgentLoaded(std::string(url)); };
  // Hidden: it only reads the address the page ends on, and must never cover the status bar.
  userAgentView_ = f.platform.webViews.newWebView(
      Bounds{screen.left, screen.top, screen.left + 10, screen.top + 10}, std::move(events), false);
  userAgentView_->load(f.platform.settings.serviceBase + kUserAgentPagePath);
}

void Advertising::userAgentLoaded(std::string url) {
  Frame& f = frame_;
  userAgentView_.reset();  // the first page loaded ends the capture
  auto agent = userAgentFromAddress(url, f.platform.settings.serviceBase);
  if (!agent) {
    f.platform.console("ads: the user agent page ended elsewhere; no user agent taken");
    return;
  }
  // Memory is set before the file, so a failed write still leaves this run with a user agent. The
  // text stays percent-encoded in both places; adRequestAddress decodes it.
  f.ads.userAgent = *agent;
  if (auto s = files::write(f.platform.directories.pathFor(kUserAgentFile, BaseDir::Documents), *agent, 0600);
      !s)
    f.platform.console("ads: the user agent was not saved: " + s.error().message);
}

}  // namespace qv::app
