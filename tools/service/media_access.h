// Who may fetch a stored upload: its owner; anybody signed in when it is public, a profile picture
// or posted in a chat room; the owner's friends when it is for friends; and the other user of a
// conversation it was sent in. The sign-in screen, with no user, gets public pictures only.
#pragma once

#include <cstdint>

#include "service/database.h"
#include "service/handlers.h"

namespace qv::service {

bool mayView(Database& db, int64_t viewer, const MediaInfo& media);
bool isPublicPicture(Database& db, const MediaInfo& media);

}  // namespace qv::service
