#pragma once
// The app's diagnostic channel: one line at a time to stderr. Nothing that carries a token, a
// password digest, a request address or a request body may be written here.
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// Writes `line` as one line (line breaks inside become spaces).
void consoleLine(std::string_view line);

// Sends console lines to `sink` instead of stderr (tests); nullptr restores stderr.
void setConsoleSink(std::function<void(const std::string&)> sink);

}  // namespace qv
