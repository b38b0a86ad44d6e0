#pragma once
// The fixed calls from the frame into screens. A screen sets its own while it is loaded and keeps
// the Handle set() returns among its handles, so a removed screen is never called back:
//
//   own(frame().screenSlots.globalMessageThreadLoadNewData.set([this] { loadNewData(); }));
#include <nlohmann/json.hpp>

#include "platform/loop/slot.h"

namespace qv::app {

struct ScreenSlots {
  Slot<> globalMainSceneLoadNewData;
  Slot<> globalMessageThreadLoadNewData;
  Slot<> globalChatroomListLoadNewData;
  Slot<> globalMessagingInboxLoadNewData;
  Slot<> globalMainScreenStopAudioRecorder;
  Slot<> globalMessageThreadStopAudioRecorder;
  Slot<const nlohmann::json&> globalUploadsManagerUploadComplete;
  // The service answered the latest profile location save (`profileLocation` holds its text).
  Slot<> globalProfileManagerLocationSaved;
  // The showing screen's back action (the "back" key), set per visit.
  Slot<> globalBackKeyFunction;
};

}  // namespace qv::app
