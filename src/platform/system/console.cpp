/*
 * Flattens each message to one line and passes it to the sink, or to stderr when none is set.
 */
#include "platform/system/console.h"

#include <cstdio>

namespace qv {

namespace {
// Built on first use, so it is ready even during static initialization.
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
}  // namespace

void consoleLine(std::string_view line) {
  std::string one(line);
  for (char& c : one)
    if (c == '\n' || c == '\r') c = ' ';
  if (auto& s = sink()) {
    s(one);
    return;
  }
  one += '\n';
  std::fwrite(one.data(), 1, one.size(), stderr);
  std::fflush(stderr);
}

void setConsoleSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace qv
