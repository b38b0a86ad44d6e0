#pragma once
// Web views: a native web page placed over the stage at a rectangle in content points, moved and
// removed by its owner. The view tells its owner of every navigation it is asked to make (the
// owner's own load, a link, a form, a redirect, a script) before making it, and the owner may
// refuse; when a page has finished loading, it reports "loaded" with the page's final address.
// Only http and https addresses are ever loaded: any other (file:, javascript:, data:, ...) is
// refused whatever the owner answers.
//
// Destroying a WebView removes it at once; no callback of it comes afterwards, even one already
// under way in the web engine. A callback may destroy the view that called it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/types.h"

namespace qv {

enum class WebNavigation {
  Load,      // the owner's load()
  Link,      // a link the user followed
  Form,      // a form sent
  Redirect,  // the server's redirect
  Other,     // a script, the history, a reload
};

struct WebUrlRequest {
  std::string url;
  WebNavigation kind = WebNavigation::Other;
};

struct WebViewEvents {
  // A page finished loading; `url` is where it ended up (after redirects).
  std::function<void(const std::string& url)> onLoaded;
  // A navigation about to be made; false refuses it. Null lets every http(s) navigation through.
  // Asked for every navigation of the page itself (not of its frames), also for one that will be
  // refused anyway for its scheme.
  std::function<bool(const WebUrlRequest& request)> onUrlRequest;
};

class WebView {
 public:
  virtual ~WebView() = default;
  // Loads `url`: false (nothing loads) when it is not an http(s) address or the owner refused it.
  virtual bool load(const std::string& url) = 0;
  // The rectangle in content points; the view lies above everything the stage draws.
  virtual void setBounds(Bounds bounds) = 0;
  virtual Bounds bounds() const = 0;
};

class WebViewFactory {
 public:
  virtual ~WebViewFactory() = default;
  // A new view at `bounds` (content points), empty until its first load. A view made with
  // `visible` false is never shown but loads and reports its pages all the same (a page read in
  // the background).
  virtual std::unique_ptr<WebView> newWebView(Bounds bounds, WebViewEvents events, bool visible = true) = 0;
};

// Whether `url` is one a web view may load: "http://" or "https://" (any case) and a host.
bool isWebUrl(std::string_view url);

// The owner's answer to `request`, with the scheme rule on top: an address that is not an http(s)
// one is refused after the owner has been told.
bool allowNavigation(const WebViewEvents& events, const WebUrlRequest& request);

}  // namespace qv
