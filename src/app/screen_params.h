#pragma once
// The parameter records of the screens that are not built yet, so that the screens that open them
// already pass typed records. Each moves beside its screen when the screen is written. Values the
// service sent (ids, names, status) keep their JSON type until the screen that reads them decides.
// Parameter records are header-only: the frame and screens of other folders include them, and a
// record must not make one folder's library link another's.
#include <nlohmann/json.hpp>

#include "app/frame/image_view_params.h"
#include "app/frame/params_io.h"
#include "app/messaging/conversation_params.h"
#include "app/people/profile_view_params.h"
