#pragma once
// The frame's one current advertisement: asked for at the ad network, cut out of its answer, its
// image kept in the caches directory, registered with the service (`checkAd`, whose answer says
// when to ask for the next), handed to the lists by `displayAd` (each call a view the service is
// told of), and opened by `adClick` in a click-through view with a web view that slides in over
// everything. Also the browser user agent the ad network wants: read from its file, or captured
// once with a hidden web view on the service's user-agent page.
//
// The frame owns one and fills its hooks (requestAd, displayAd, adClick, closeAdClickView) with it.
#include <memory>
#include <optional>
#include <string>

#include "app/frame/ad_answer.h"
#include "app/frame/ad_state.h"
#include "platform/display/display_object.h"
#include "platform/loop/handle.h"
#include "platform/native/web_view.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;

inline constexpr const char* kUserAgentFile = "userBrowserAgent.txt";
inline constexpr const char* kUserAgentPagePath = "/api/useragent.php";
inline constexpr const char* kCheckAdPath = "/api/checkAd.php";
inline constexpr const char* kAdClickViewTitle = "Advertisement";
// An empty (or unusable) answer of the ad network: the next request after this long.
inline constexpr int64_t kAdRetryMs = 5000;
// The bounds a `checkAd` reply's refreshTime is held to, in seconds.
inline constexpr int64_t kAdRefreshMinSeconds = 5;
inline constexpr int64_t kAdRefreshMaxSeconds = 86400;
inline constexpr int64_t kAdClickSlideMs = 200;

class Advertising {
 public:
  explicit Advertising(Frame& frame);
  ~Advertising();
  Advertising(const Advertising&) = delete;
  Advertising& operator=(const Advertising&) = delete;

  // Cancels the refresh timer, then asks the ad network for an ad while ads are on, someone is
  // signed in, an ad host is set and the user agent and the targeting values are known.
  void requestAd();
  // The ad network's answer.
  void processAd(const std::string& answer);
  // The ready ad (counted as one view at the service), or status 0 and a request for one.
  DisplayAdResult displayAd();
  // Slides the click-through view in with the ad's link and tells the service; does nothing while
  // the view is shown or sliding in.
  void adClick(const std::string& sceneName);
  void closeAdClickView();

  // The user agent from its file, or else captured with a hidden web view.
  void loadUserAgent();

  // The click-through view in the overlay layer (null when none is kept) and whether it is
  // sliding in.
  const GroupPtr& clickView() const { return view_; }
  bool slidingIn() const { return viewState_ == ClickViewState::SlidingIn; }

 private:
  void adAnswer(const HttpResponse& response);
  void imageReady(const AdAnswer& ad);
  void sendCheckAd(const AdAnswer& ad);
  void checkAdNetworkListener(const HttpResponse& response);
  void armRefresh(int64_t ms);
  void releaseClickView();
  void clickViewArrived();
  // The view is closed or sliding out.
  bool closing() const {
    return viewState_ == ClickViewState::Closed || viewState_ == ClickViewState::SlidingOut;
  }
  void userAgentLoaded(std::string url);  // a copy: the view that reports it goes first

  Frame& frame_;
  Handle refreshTimer_, adRequest_, imageDownload_, checkAd_;
  GroupPtr view_;
  std::unique_ptr<WebView> webView_, userAgentView_;
  Handle slide_;
  // Where the click-through view is; `advertismentShowing` turns 1 when it has arrived and 0 when
  // a slide out that began after that has ended. A closed view may still be kept (off screen)
  // until its page has loaded or the next click.
  enum class ClickViewState { Closed, SlidingIn, Shown, SlidingOut };
  ClickViewState viewState_ = ClickViewState::Closed;
};

}  // namespace qv::app
