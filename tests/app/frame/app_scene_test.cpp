// The screen base: per-visit handles end with the visit, the screen's own with its removal, and a
// removed screen is never called back through a slot it set.
#include "app/frame/app_scene.h"

#include <gtest/gtest.h>

#include "app/frame/data_poll.h"
#include "app/frame/navigation.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

struct Counts {
  int loadNewData = 0, back = 0;
};

// A screen that answers the conversation's load-new-data call while loaded and sets the back
// action for each visit.
class ThreadLikeScene final : public AppScene {
 public:
  static constexpr const char* kName = "messageThread";
  ThreadLikeScene(Frame& frame, Counts& counts) : AppScene(frame), counts_(counts) {}

  void create(const nlohmann::json&) override {
    own(frame().screenSlots.globalMessageThreadLoadNewData.set([this] { ++counts_.loadNewData; }));
  }
  void enter(const nlohmann::json&) override {
    visit(frame().screenSlots.globalBackKeyFunction.set([this] { ++counts_.back; }));
  }

 private:
  Counts& counts_;
};

class AppSceneTest : public ::testing::Test {
 protected:
  AppSceneTest() {
    h.addScreen("mainScene");
    h.addScreen("other");
    h.scenes().registerScene(ThreadLikeScene::kName,
                             [this] { return std::make_unique<ThreadLikeScene>(h.frame(), counts); });
  }
  Frame& f() { return h.frame(); }

  Counts counts;
  test::AppHarness h;
};

TEST_F(AppSceneTest, AVisitsHandlesEndWithTheVisitAndTheScreensOwnWithItsRemoval) {
  sceneOpen(f(), ThreadLikeScene::kName, nullptr, {.instant = true});
  h.settle();
  f().screenSlots.globalBackKeyFunction();
  f().screenSlots.globalMessageThreadLoadNewData();
  EXPECT_EQ(counts.back, 1);
  EXPECT_EQ(counts.loadNewData, 1);

  sceneOpen(f(), "other", nullptr, {.instant = true});
  h.settle();
  f().screenSlots.globalBackKeyFunction();
  EXPECT_EQ(counts.back, 1) << "the visit has ended";
  f().screenSlots.globalMessageThreadLoadNewData();
  EXPECT_EQ(counts.loadNewData, 2) << "a loaded screen still answers";
}

TEST_F(AppSceneTest, ARemovedScreenWhoseSlotWasSetIsNeverCalledBack) {
  h.scenes().loadScene(ThreadLikeScene::kName);
  ASSERT_TRUE(f().screenSlots.globalMessageThreadLoadNewData.isSet());
  h.scenes().removeScene(ThreadLikeScene::kName);
  sceneOpen(f(), "other", nullptr, {.instant = true});
  h.settle();
  EXPECT_FALSE(f().screenSlots.globalMessageThreadLoadNewData.isSet());
  f().screenSlots.globalMessageThreadLoadNewData();
  EXPECT_EQ(counts.loadNewData, 0);
}

}  // namespace
}  // namespace qv::app
