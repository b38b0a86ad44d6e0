/*
 * Checks two outlets to the world outside the app, console lines and opened links, by putting a
 * recording callback in place of each. The callbacks capture a local vector by reference, so each
 * test resets its hook to nullptr before that vector goes away.
 */
#include <gtest/gtest.h>

#include "platform/system/console.h"
#include "platform/system/open_link.h"

namespace qv {
namespace {

TEST(ConsoleTest, OneLinePerCall) {
  std::vector<std::string> lines;
  setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  consoleLine("screen \"x\" is not registered");
  consoleLine("two\nlines\r");
  setConsoleSink(nullptr);
  // Each line break becomes one space, including the final "\r", which leaves a trailing space.
  EXPECT_EQ(lines, (std::vector<std::string>{"screen \"x\" is not registered", "two lines "}));
}

TEST(OpenLinkTest, AbsoluteLinksReachTheHandlerAndLocalFilesDoNot) {
  std::vector<std::string> opened;
  setLinkObserver([&](const std::string& u) { opened.push_back(u); });
  EXPECT_TRUE(openLink("https://chat.example.com/forgotPasswordMobile.php"));
  EXPECT_TRUE(openLink("market://details?id=com.example.app"));
  // The upper-case FILE row shows that the scheme is compared without regard to case.
  for (const char* bad : {"", "relative/page", "file:///etc/passwd", "FILE:///bin/sh", "https://exa mple.com"})
    EXPECT_FALSE(openLink(bad)) << bad;
  setLinkObserver(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://chat.example.com/forgotPasswordMobile.php",
                                              "market://details?id=com.example.app"}));
}

}  // namespace
}  // namespace qv
