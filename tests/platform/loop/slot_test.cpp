// A slot is set by whoever holds the handle set() returned: replacing, clearing and the order in
// which slot and handle go.
#include "platform/loop/slot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv {
namespace {

TEST(SlotTest, TheHandleKeepsTheCallbackSetAndOnlyItsOwn) {
  Slot<const std::string&> slot;
  std::vector<std::string> seen;
  slot("nobody");  // nothing set: nothing happens
  Handle first = slot.set([&](const std::string& s) { seen.push_back("first " + s); });
  slot("a");
  Handle second = slot.set([&](const std::string& s) { seen.push_back("second " + s); });
  first.cancel();  // replaced already: must not clear the second owner's callback
  slot("b");
  second.cancel();
  slot("c");
  EXPECT_EQ(seen, (std::vector<std::string>{"first a", "second b"}));
  EXPECT_FALSE(slot.isSet());
}

TEST(SlotTest, ACallbackMayClearItselfAndAHandleMayOutliveItsSlot) {
  auto slot = std::make_unique<Slot<>>();
  int calls = 0;
  Handle h = slot->set([&] {
    ++calls;
    slot->clear();
  });
  (*slot)();
  (*slot)();
  EXPECT_EQ(calls, 1);
  h = slot->set([] {});
  slot.reset();
  h.cancel();  // the slot is gone: nothing to clear, nothing touched
}

}  // namespace
}  // namespace qv
