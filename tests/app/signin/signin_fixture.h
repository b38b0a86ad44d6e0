#pragma once
// The sign-in screen on the app harness: the frame started (options file, listeners), recording
// screens for `launch` and `mainScene`, links caught instead of opened, and helpers to open the
// screen, tap its parts and type on the keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/signin/login_form.h"
#include "app/signin/login_scene.h"
#include "platform/native/alert.h"
#include "platform/system/open_link.h"
#include "support/app_harness.h"

namespace qv::app::test {

using nlohmann::json;

struct SignInTest : ::testing::Test {
  qv::test::AppHarness h;
  std::vector<std::string> links;

  SignInTest() {
    h.addScreen("launch");
    h.addScreen("mainScene");
    registerScreen<LoginScene>(h.frame());
    setLinkObserver([this](const std::string& url) { links.push_back(url); });
    h.start();  // opens the recording `launch`
  }
  ~SignInTest() override { setLinkObserver(nullptr); }

  Frame& f() { return h.frame(); }

  // Opens `login` directly, as the launch screen and the poll do.
  void openLogin(json params = nullptr) {
    SceneOptions o;
    o.params = std::move(params);
    h.scenes().gotoScene("login", std::move(o));
    h.settle();
  }
  // Leaves `login` for `mainScene` and removes it, as the next launch would, so that the next
  // opening builds it anew.
  void leaveLogin() {
    sceneOpen(h.frame(), "mainScene", nullptr, {.instant = true});
    h.settle();
    h.scenes().removeScene("login");
    h.settle();
  }
  LoginScene& scene() { return *static_cast<LoginScene*>(h.scenes().find("login")); }
  LoginForm& form() { return *scene().loginForm(); }

  DisplayObject* part(const std::string& name) { return findByName(scene().view(), name); }
  // Taps the middle of the object named `name` inside `root` (the screen's view by default).
  void tap(const std::string& name, DisplayObject* root = nullptr) {
    DisplayObject* obj = findByName(root ? *root : scene().view(), name);
    ASSERT_NE(obj, nullptr) << name;
    Bounds b = obj->contentBounds();
    h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // The welcome page's "Login": the form slides in.
  void showForm() {
    tap("Login", part("welcomeScreen"));
    h.advance(200);
  }
  void type(const std::string& text) {
    for (char c : text) h.app().pressKey(std::string(1, c));
  }
  std::string alertTitle() {
    auto a = h.platform().native.topAlert();
    return a ? a->title() : "";
  }
  std::string alertText() {
    auto a = h.platform().native.topAlert();
    return a ? a->message() : "";
  }
};

}  // namespace qv::app::test
