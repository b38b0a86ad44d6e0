#include "platform/native/scripted_web_view.h"

#include <stdexcept>

namespace qv {

struct ScriptedWebViews::Record {
  Page page;
  WebViewEvents events;
};

class ScriptedWebViews::View final : public WebView {
 public:
  explicit View(std::shared_ptr<Record> r) : r_(std::move(r)) {}
  ~View() override {
    // The flag makes later navigate and finishLoad calls do nothing; emptying the events releases
    // what the owner's callbacks captured.
    r_->page.removed = true;
    r_->page.pending.clear();
    r_->events = {};
  }
  bool load(const std::string& url) override {
    std::shared_ptr<Record> r = r_;  // the owner may drop this view while it answers
    return go(r, url, WebNavigation::Load);
  }
  void setBounds(Bounds b) override { r_->page.bounds = b; }
  Bounds bounds() const override { return r_->page.bounds; }

  static bool go(const std::shared_ptr<Record>& r, const std::string& url, WebNavigation kind) {
    if (r->page.removed) return false;
    WebViewEvents events = r->events;  // the owner may drop the view while it answers
    bool allowed = allowNavigation(events, WebUrlRequest{url, kind});
    // Checked again because the owner's answer may have destroyed the view; such a load is not
    // recorded.
    if (!allowed || r->page.removed) return false;
    r->page.loads.push_back(url);
    // A second load before finishLoad replaces the pending address, while loads keeps both.
    r->page.pending = url;
    return true;
  }

 private:
  std::shared_ptr<Record> r_;
};

std::unique_ptr<WebView> ScriptedWebViews::newWebView(Bounds bounds, WebViewEvents events, bool visible) {
  auto r = std::make_shared<Record>();
  r->page.bounds = bounds;
  r->page.visible = visible;
  r->events = std::move(events);
  records_.push_back(r);
  return std::make_unique<View>(std::move(r));
}

const ScriptedWebViews::Page& ScriptedWebViews::page(int i) const {
  if (i < 0 || i >= count()) throw std::out_of_range("ScriptedWebViews::page: no such view");
  return records_[static_cast<size_t>(i)]->page;
}

bool ScriptedWebViews::navigate(int i, const std::string& url, WebNavigation kind) {
  if (i < 0 || i >= count()) return false;
  return View::go(records_[static_cast<size_t>(i)], url, kind);
}

void ScriptedWebViews::finishLoad(int i, const std::string& finalUrl) {
  if (i < 0 || i >= count()) return;
  std::shared_ptr<Record> r = records_[static_cast<size_t>(i)];
  if (r->page.removed || r->page.pending.empty()) return;
  r->page.url = finalUrl.empty() ? r->page.pending : finalUrl;
  // Cleared before the callback, so a load the owner starts from inside it stays pending.
  r->page.pending.clear();
  auto loaded = r->events.onLoaded;  // kept: the owner may drop the view from inside
  if (loaded) loaded(r->page.url);
}

}  // namespace qv
