#pragma once
// The user search's request and its answer, kept by the frame rather than by the search screen:
// an answer that comes after the screen has gone still fills the result table and the users and
// opens the user grid. One search is in flight at a time. An answer to a search sent before a
// sign-out or a new launch is dropped, so it never writes into another user's store nor opens the
// grid over the sign-in screen.
#include <nlohmann/json.hpp>

#include "app/people/user_list_query.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;

// Whether a search waits for its answer.
bool userSearchInFlight(Frame& frame);

// Turns the activity indicator on and sends `request` (its `subaction` and fields); its answer
// opens the grid in `resultMode`. Does nothing (false) while another search is in flight.
bool sendUserSearch(Frame& frame, nlohmann::json request, UserListMode resultMode);

// Who sent a search: the signed-in user and token of the completed launch it was sent in.
struct UserSearchSender {
  nlohmann::json userid, token;
  static UserSearchSender now(const Frame& frame);
  // Whether the frame still has that user signed in with the launch completed.
  bool current(const Frame& frame) const;
};

// Handles one answer (every event of the request): empties `searchResults` (making it when
// absent); a network failure or a body that is no JSON object turns the indicator off and
// changes nothing else; an answer with `status` 1 fills the table from `data.searchResults` (ids
// that are whole numbers, in order) and writes `data.userData` in one transaction; every JSON
// object answer then turns the indicator off and opens the grid in `resultMode`.
void handleUserSearchReply(Frame& frame, const HttpResponse& response, UserListMode resultMode,
                           const UserSearchSender& sender);

}  // namespace qv::app
