// The harness's transitions and screens, in their own unit so that only the tests that use them
// link their code.
#include "platform/anim/transition.h"
#include "platform/scene/scene.h"
#include "support/harness.h"

namespace qv::test {

Transitions& HeadlessApp::transitions() {
  if (!transitions_) transitions_ = std::make_shared<Transitions>(loop());
  return *transitions_;
}

SceneManager& HeadlessApp::scenes() {
  if (!scenes_) scenes_ = std::make_shared<SceneManager>(stage(), loop(), transitions());
  return *scenes_;
}

}  // namespace qv::test
