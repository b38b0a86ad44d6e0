/*
 * Checks a link, then passes it to the observer if one is set, otherwise to the desktop.
 */
#include "platform/system/open_link.h"

#include <QDesktopServices>
#include <QUrl>

namespace qv {

namespace {
std::function<void(const std::string&)>& observer() {
  static std::function<void(const std::string&)> o;
  return o;
}
}  // namespace

bool openLink(const std::string& url) {
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid() || u.isRelative() || u.isLocalFile() || u.scheme().compare("file", Qt::CaseInsensitive) == 0)
    return false;
  // The refusals above come first, so an observer sees only accepted links; an empty function
  // counts as no observer.
  if (auto& o = observer()) {
    o(url);
    return true;
  }
  return QDesktopServices::openUrl(u);
}

void setLinkObserver(std::function<void(const std::string&)> o) { observer() = std::move(o); }

}  // namespace qv
