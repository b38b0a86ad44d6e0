#include "app/people/user_search_request.h"

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/loading_indicator.h"
#include "app/frame/navigation.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"
#include "app/frame/write_database.h"
#include "app/frame/screens/user_grid_params.h"
#include "platform/store/transaction.h"

namespace qv::app {

using nlohmann::json;

namespace {

// Runs outside storeAnswer's transaction, so the former results are gone even when storing the new
// ones fails. With the table empty, SQLite numbers `id` from 1 again, and the ids follow the order
// of insertion, which the grid's query uses to break ties.
bool prepareResultTable(Frame& frame) {
  if (!frame.store.globalDB) return false;
  auto done = frame.store.globalDB->exec(
      "CREATE TABLE IF NOT EXISTS searchResults (id INTEGER PRIMARY KEY, userid);"
      "DELETE FROM searchResults;");
  if (!done)
    frame.platform.console("user search: the result table could not be emptied: " + done.error().message);
  return static_cast<bool>(done);
}

// The result rows and the users, in one transaction; nothing of it stays when a part fails.
void storeAnswer(Frame& frame, const json& data) {
  // Needs an open store: the caller comes here only after prepareResultTable has returned true.
  LocalDatabase& db = *frame.store.globalDB;
  auto tx = Transaction::begin(db);
  if (!tx) {
    frame.platform.console("user search: the answer could not be stored: " + tx.error().message);
    return;
  }
  const json& results = field(data, "searchResults");
  // Without an array no result rows are added, yet the user records below are still written.
  if (results.is_array()) {
    auto insert = db.cached("INSERT INTO searchResults (userid) VALUES (?1)");
    if (!insert) {
      frame.platform.console("user search: the answer could not be stored: " + insert.error().message);
      return;
    }
    for (const json& r : results) {
      auto userid = storeInteger(field(r, "userid"));
      if (!userid) continue;  // not a whole number: no row
      if (auto s = (*insert)->execute({SqlValue(*userid)}); !s) {
        frame.platform.console("user search: the answer could not be stored: " + s.error().message);
        return;
      }
    }
  }
  if (!writeUserDataRecords(frame, field(data, "userData"))) return;
  if (auto s = tx->commit(); !s)
    frame.platform.console("user search: the answer could not be stored: " + s.error().message);
}

}  // namespace

UserSearchSender UserSearchSender::now(const Frame& frame) {
  // Copies taken when the search is sent, so a later sign-out or sign-in does not change them.
  return {frame.session.globalUser.userid, frame.session.globalUser.token};
}

bool UserSearchSender::current(const Frame& frame) const {
  // Two JSON nulls compare equal, so without the null test a search sent with nobody signed in
  // could match a signed-out frame. Comparing the token as well rejects the same user under a new
  // token.
  return frame.session.launchRequestCompleted == 1 && !userid.is_null() &&
         frame.session.globalUser.userid == userid && frame.session.globalUser.token == token;
}

bool userSearchInFlight(Frame& frame) {
  return frame.userSearchInFlight;
}

bool sendUserSearch(Frame& frame, json request, UserListMode resultMode) {
  if (userSearchInFlight(frame)) return false;
  showLoadingIndicator(frame);
  UserSearchSender sender = UserSearchSender::now(frame);
  // The answer is handled with the mode and sender of its search.
  frame.userSearchInFlight = true;
  frame.sendOutlivingRequest(std::move(request), [&frame, resultMode, sender](const HttpResponse& r) {
    frame.userSearchInFlight = false;
    handleUserSearchReply(frame, r, resultMode, sender);
  });
  return true;
}

void handleUserSearchReply(Frame& frame, const HttpResponse& response, UserListMode resultMode,
                           const UserSearchSender& sender) {
  if (!sender.current(frame)) {
    hideLoadingIndicator(frame);
    return;
  }
  const bool table = prepareResultTable(frame);
  auto reply = ServiceReply::of(response);
  hideLoadingIndicator(frame);
  if (!reply) return;
  // With another status, or when the table could not be prepared, only the storing is skipped; the
  // grid still opens.
  if (reply->ok() && table) storeAnswer(frame, reply->data());
  sceneOpen(frame, kUserListScene, UserListParams{userListModeName(resultMode)});
}

}  // namespace qv::app
