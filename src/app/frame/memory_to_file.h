#pragma once
// The copy of this run's new private messages from the memory database into the user's file, so
// that they outlive the process. The launch copies the inbox rows alone; suspend and exit copy
// the messages too.
#include "platform/system/result.h"

namespace qv::app {

class Frame;

// Copies, in one transaction of the file, every memory message whose serverid is above the
// newest one the file holds (the serverid of its last non-zero row), in insertion order: the
// message row itself unless `onlyInbox` is 1, and the inbox row of its conversation (replacing).
// An inbox-only copy leaves the file's newest message as it was, so the next full copy writes
// those messages and their inbox rows once more. A copy that fails leaves the file as it was.
Status dumpMemoryToFile(Frame& frame, int onlyInbox = 0);

}  // namespace qv::app
