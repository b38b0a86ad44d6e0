#pragma once
// Scripted web views: what the headless host and the tests use in place of a web engine. A view
// records where it was placed and every load that went ahead; the test makes its page navigate
// (a link click, a redirect, ...) and finish loading, and so sees what the owner answers and does.
//
//   ScriptedWebViews& views = host.scriptedWebViews();
//   ...the app opens a view and loads "https://ads.test/a"...
//   EXPECT_EQ(views.page(0).pending, "https://ads.test/a");
//   views.finishLoad(0, "https://ads.test/landing");   // the owner hears "loaded"
//   EXPECT_FALSE(views.navigate(0, "file:///etc/passwd"));
#include <memory>
#include <string>
#include <vector>

#include "platform/native/web_view.h"

namespace qv {

class ScriptedWebViews final : public WebViewFactory {
 public:
  // What one view did; kept after the view is gone.
  struct Page {
    Bounds bounds;
    bool visible = true;
    std::vector<std::string> loads;  // each load that went ahead, in order
    std::string pending;             // the address loading now, "" when none
    std::string url;                 // the last page loaded
    bool removed = false;
  };

  std::unique_ptr<WebView> newWebView(Bounds bounds, WebViewEvents events, bool visible = true) override;

  // The views made so far, oldest first (index 0), removed ones included.
  int count() const { return static_cast<int>(records_.size()); }
  const Page& page(int i) const;
  // The page of view `i` asks to go to `url`: the owner is told and may refuse; true when the
  // load went ahead (it is then pending). A removed view does nothing (false).
  bool navigate(int i, const std::string& url, WebNavigation kind = WebNavigation::Link);
  // The pending load of view `i` finishes at `finalUrl` (empty: where it was going): the owner
  // hears "loaded". Nothing happens when the view is removed or nothing is pending.
  void finishLoad(int i, const std::string& finalUrl = "");

 private:
  struct Record;
  class View;
  std::vector<std::shared_ptr<Record>> records_;
};

}  // namespace qv
