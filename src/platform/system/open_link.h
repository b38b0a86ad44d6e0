#pragma once
// Opens a link in the system's handler (the browser, the app store), never through a shell.
#include <functional>
#include <string>

namespace qv {

// Hands `url` to the system's handler. Refuses (false) what is not an absolute URL, and file:
// addresses. While a link observer is set (tests), the observer gets the link instead.
bool openLink(const std::string& url);

// Replaces the system's handler by `observer` (nullptr restores it).
void setLinkObserver(std::function<void(const std::string& url)> observer);

}  // namespace qv
