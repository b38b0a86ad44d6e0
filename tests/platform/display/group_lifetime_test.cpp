/*
 * Holds a child group from outside its parent and checks that destroying the parent clears the
 * child's parent pointer, so the child can be detached, reordered and inserted elsewhere.
 */
#include <gtest/gtest.h>

#include "platform/display/display_object.h"

namespace qv {
namespace {

TEST(GroupLifetime, ChildHeldElsewhereOutlivesItsGroupSafely) {
  auto child = Group::make();
  {
    auto parent = Group::make();
    parent->insert(child);
    ASSERT_EQ(child->parent(), parent.get());
  }
  EXPECT_EQ(child->parent(), nullptr);
  child->removeSelf();  // must not reach the destroyed group
  child->toFront();
  auto other = Group::make();
  other->insert(child);
  EXPECT_EQ(child->parent(), other.get());
}

}  // namespace
}  // namespace qv
