#include "service/service.h"

#include <httplib.h>

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <iostream>

#include "service/credentials.h"
#include "service/envelope.h"
#include "service/images.h"
#include "service/media_access.h"
#include "service/presence.h"
#include "service/refusal.h"
#include "service/video_frames.h"

namespace qv::service {

using nlohmann::json;

namespace {

// `name` is matched against the request and `datatype` goes into the reply. They can differ:
// "checkUsername" is answered as "usernameCheck".
struct Route {
  std::string_view name;
  std::string_view datatype;
  Handler handler;
};

// The data endpoint's "datarequest" subactions; all need a session.
constexpr Route kDataRequests[] = {
    {"logout", "logout", handlers::logout},
    {"launchRequest", "launchRequest", handlers::launchRequest},
    {"dataPoll", "dataPoll", handlers::dataPoll},
    {"joinChatroom", "joinChatroom", handlers::joinChatroom},
    {"sendChatroomMessage", "sendChatroomMessage", handlers::sendChatroomMessage},
    {"sendPrivateMessage", "sendPrivateMessage", handlers::sendPrivateMessage},
    {"updateGCMID", "updateGCMID", handlers::updateGCMID},
    {"enableSystemNotifications", "enableSystemNotifications", handlers::enableSystemNotifications},
    {"reportMedia", "reportMedia", handlers::reportMedia},
    {"reportUser", "reportUser", handlers::reportUser},
    {"createChatroom", "createChatroom", handlers::createChatroom},
    {"markThreadRead", "markThreadRead", handlers::markThreadRead},
    {"markAllMessagesRead", "markAllMessagesRead", handlers::markAllMessagesRead},
    {"deleteMessageThread", "deleteMessageThread", handlers::deleteMessageThread},
    {"addFriend", "addFriend", handlers::addFriend},
    {"removeFriend", "removeFriend", handlers::removeFriend},
    {"addUserBlock", "addUserBlock", handlers::addUserBlock},
    {"removeUserBlock", "removeUserBlock", handlers::removeUserBlock},
    {"openPhotoList", "openPhotoList", handlers::openPhotoList},
    {"userSearch2", "userSearch2", handlers::userSearch2},
    {"usernameSearch2", "usernameSearch2", handlers::usernameSearch2},
    {"activeUsers", "activeUsers", handlers::activeUsers},
    {"changeMediaPrivacyType", "changeMediaPrivacyType", handlers::changeMediaPrivacyType},
    {"deleteMedia", "deleteMedia", handlers::deleteMedia},
    {"setMainProfileImage", "setMainProfileImage", handlers::setMainProfileImage},
    {"removeMainProfileImage", "removeMainProfileImage", handlers::removeMainProfileImage},
    {"changeProfileMessage", "changeProfileMessage", handlers::changeProfileMessage},
    {"saveProfileLocation", "saveProfileLocation", handlers::saveProfileLocation},
    {"saveProfileAgeSex", "saveProfileAgeSex", handlers::saveProfileAgeSex},
    {"adView", "adView", handlers::adView},
    {"adClick", "adClick", handlers::adClick},
};

// The data endpoint's own actions, without a session.
constexpr Route kDataActions[] = {
    {"login", "login", handlers::login},
    {"attemptRegistration", "attemptRegistration", handlers::attemptRegistration},
};

// The sign-in endpoint's actions, without a session.
constexpr Route kSignInActions[] = {
    {"checkUsername", "usernameCheck", handlers::checkUsername},
    {"chatPoll", "chatroomPoll", handlers::chatPoll},
};

template <size_t N>
const Route* findRoute(const Route (&table)[N], std::string_view name) {
  for (const Route& route : table)
    if (route.name == name) return &route;
  return nullptr;
}

constexpr const char* kSessionRefused = "Your session has expired. Please log in again.";
constexpr size_t kLargestEnvelope = 4 * 1024 * 1024;

// The extra keys go in first, so they cannot override the refusal's own `status` and
// `failureReason`. Extras that are not an object are dropped, because setting a key on an array or
// text makes the JSON library throw.
json refusalReply(const Refusal& refusal) {
  json reply = refusal.extra.is_object() ? refusal.extra : json::object();
  reply["status"] = 0;
  reply["failureReason"] = refusal.reason;
  if (refusal.code) reply["failureCode"] = *refusal.code;
  return reply;
}

// By default `dump` throws on invalid UTF-8; `replace` writes U+FFFD for the bad bytes instead.
// The -1 asks for compact output.
HttpAnswer jsonAnswer(const json& reply) {
  return {200, "application/json", reply.dump(-1, ' ', false, json::error_handler_t::replace)};
}

HttpAnswer plainAnswer(int status, std::string text) {
  return {status, "text/plain", std::move(text)};
}

// The result points into `query` and must not outlive it. A missing key and an empty value look
// the same to the caller.
std::string_view queryValue(const Query& query, std::string_view key) {
  auto it = query.find(key);
  return it == query.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace

Service::Service(Database& db, ServiceClock clock, ServiceSettings settings)
    : db_(db), clock_(std::move(clock)), settings_(settings) {}

HttpAnswer Service::dataEndpoint(std::string_view body) {
  return answer(body, true);
}

HttpAnswer Service::signInEndpoint(std::string_view body) {
  return answer(body, false);
}

HttpAnswer Service::answer(std::string_view body, bool dataEndpoint) {
  if (body.size() > kLargestEnvelope) return jsonAnswer(refusalReply(Refusal("The request is too large.")));
  auto decoded = decodeEnvelope(body);
  if (const auto* error = std::get_if<EnvelopeError>(&decoded))
    return jsonAnswer(refusalReply(Refusal(error->reason)));
  const json& request = std::get<json>(decoded);

  auto action = request.find("action");
  if (action == request.end() || !action->is_string())
    return jsonAnswer(refusalReply(Refusal("The request names no action.")));
  const std::string& name = action->get_ref<const std::string&>();

  const Route* route = nullptr;
  bool signedIn = false;
  // `signedIn` means that the request needs a session, not that one was found; `run` looks it up.
  // An unknown subaction is refused below before that happens. On the sign-in endpoint
  // "datarequest" is just another unknown action.
  if (dataEndpoint && name == "datarequest") {
    auto subaction = request.find("subaction");
    if (subaction != request.end() && subaction->is_string())
      route = findRoute(kDataRequests, subaction->get_ref<const std::string&>());
    signedIn = true;
  } else {
    route = dataEndpoint ? findRoute(kDataActions, name) : findRoute(kSignInActions, name);
  }
  if (!route) return jsonAnswer(refusalReply(Refusal("Unknown request.")));

  // Comes before the lock below, because `preparePassword` is handed `mutex_` itself. Password
  // hashing is slow, and other requests need not wait for it this way.
  std::optional<PasswordWork> password;
  if (!signedIn && (route->handler == handlers::login || route->handler == handlers::attemptRegistration))
    password = handlers::preparePassword(db_, request, mutex_);
  std::lock_guard lock(mutex_);
  return jsonAnswer(run(route->datatype, request, signedIn, route->handler, password ? &*password : nullptr));
}

// The two try blocks treat failures differently. A refusal is caught inside the transaction, which
// is still committed, so what was written before it stays, such as the presence update of the
// session check. Other exceptions skip the commit; their details go to the log and the client gets
// a general message.
json Service::run(std::string_view datatype, const json& request, bool signedIn,
                  const std::function<json(Context&)>& call, const PasswordWork* password) {
  // The clock is read once, so the session check and the handler share one `now`. The user stays 0
  // until the session is found.
  Context ctx{db_, settings_, Fields(request), clock_.now(), 0, {}, password};
  json reply;
  try {
    Transaction transaction(db_);
    try {
      if (signedIn) {
        std::optional<int64_t> userid = ctx.fields.optionalInteger("userid");
        std::optional<std::string> token = ctx.fields.optionalText("token");
        std::optional<int64_t> user = userid && token ? sessionUser(*userid, *token, ctx.now) : std::nullopt;
        if (!user) throw Refusal(kSessionRefused);
        ctx.user = *user;
        ctx.tokenHash = tokenHash(*token);
      }
      reply = call(ctx);
      reply["status"] = 1;
    } catch (const Refusal& refusal) {
      reply = refusalReply(refusal);
    }
    transaction.commit();
  } catch (const std::exception& error) {
    std::cerr << "quorvine-service: " << datatype << " failed: " << error.what() << std::endl;
    reply = refusalReply(Refusal("The service could not handle the request."));
  }
  // Added to successes and failures alike. Requests refused before `run`, such as unknown ones,
  // carry no `datatype`.
  reply["datatype"] = datatype;
  return reply;
}

// Finds the session by the token's hash, which is what the table stores, and accepts it if its
// owner is the `userid` sent along. An owner of 0 means no such session. A match also updates
// presence, so callers need to hold the lock and have a transaction open.
std::optional<int64_t> Service::sessionUser(int64_t userid, std::string_view token, int64_t now) {
  int64_t owner = db_.scalar(0, "SELECT user_id FROM sessions WHERE token_hash = ?1", tokenHash(token));
  if (owner == 0 || owner != userid) return {};
  presence::touch(db_, owner, now);
  presence::refresh(db_, now);
  return owner;
}

// Of several parts with the same name the first counts, except for "fileData", where the last one
// replaces those before it.
HttpAnswer Service::upload(const std::vector<FormPart>& parts) {
  std::lock_guard lock(mutex_);
  json fields = json::object();
  UploadedFile file;
  bool hasFile = false;
  for (const FormPart& part : parts) {
    if (part.name == "fileData") {
      file = {part.filename, part.contentType, part.content};
      hasFile = true;
    } else if (!fields.contains(part.name)) {
      // `run` reads the user id as an integer, but form parts are text, so "42" becomes the number
      // 42. Other fields stay text even when they look like numbers.
      std::optional<int64_t> id = part.name == "userid" ? parseDecimal(part.content) : std::nullopt;
      fields[part.name] = id ? json(*id) : json(part.content);
    }
  }
  if (fields.value("action", "") != "datarequest" || fields.value("subaction", "") != "uploadMedia")
    return jsonAnswer(refusalReply(Refusal("Unknown request.")));
  // The missing file is refused inside the call, so the session is checked first. The lambda may
  // refer to the local `file` because `run` calls it before returning.
  return jsonAnswer(run("uploadMedia", fields, true, [&](Context& ctx) {
    if (!hasFile) throw Refusal("The upload holds no file.");
    return handlers::uploadMedia(ctx, file);
  }));
}

HttpAnswer Service::checkAd(std::string_view body) {
  constexpr int64_t kRefreshSeconds = 60;
  constexpr size_t kLongestImageAddress = 2048;
  Query form;
  // For the last pair `find` gives npos, which `min` turns into the body's size. With "a=1&b=2"
  // the pairs end at 3 and 7; `start` then becomes 8, past the size of 7, and the loop stops.
  // Values are decoded but names are not, and `false` keeps "+" as it is.
  for (size_t start = 0; start <= body.size();) {
    size_t end = std::min(body.find('&', start), body.size());
    std::string_view pair = body.substr(start, end - start);
    size_t equals = pair.find('=');
    if (equals != std::string_view::npos)
      form.emplace(std::string(pair.substr(0, equals)),
                   httplib::detail::decode_url(std::string(pair.substr(equals + 1)), false));
    start = end + 1;
  }
  // The cast matters because `isalnum` is undefined for negative values, which a plain `char` can
  // hold.
  auto alnumId = [](std::string_view id) {
    return !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c));
    });
  };
  // The client stands "AMP987AMP" for every "&" of the address.
  std::string image;
  std::string_view sent = queryValue(form, "imgURL");
  constexpr std::string_view kAmpersand = "AMP987AMP";
  // Turns "x=1AMP987AMPy=2" into "x=1&y=2". Near the end `substr` returns a shorter piece, which
  // does not match and is copied one character at a time.
  for (size_t at = 0; at < sent.size();) {
    if (sent.substr(at, kAmpersand.size()) == kAmpersand) {
      image += '&';
      at += kAmpersand.size();
    } else {
      image += sent[at++];
    }
  }
  std::optional<int64_t> userid = parseDecimal(queryValue(form, "userid"));
  std::string_view acid = queryValue(form, "acid"), mtpid = queryValue(form, "mtpid");
  bool webAddress = image.rfind("http://", 0) == 0 || image.rfind("https://", 0) == 0;

  std::lock_guard lock(mutex_);
  try {
    Transaction transaction(db_);
    json reply;
    if (!userid || db_.scalar(0, "SELECT COUNT(*) FROM users WHERE id = ?1", *userid) == 0)
      reply = refusalReply(Refusal("That user does not exist."));
    else if (!alnumId(acid) || !alnumId(mtpid))
      reply = refusalReply(Refusal("The ad's ids are missing or malformed."));
    else if (!webAddress || image.size() > kLongestImageAddress)
      reply = refusalReply(Refusal("The ad's image address is missing or malformed."));
    // The first failed check has set `reply`; if it is still null, all of them passed.
    if (reply.is_null()) {
      db_.run("INSERT INTO ads (user_id, acid, mtpid, image_url, ts) VALUES (?1, ?2, ?3, ?4, ?5)", *userid,
              acid, mtpid, image, clock_.now());
      reply = {{"status", 1}, {"refreshTime", kRefreshSeconds}, {"adID", db_.lastInsertId()}};
    }
    transaction.commit();
    return jsonAnswer(reply);
  } catch (const std::exception& error) {
    std::cerr << "quorvine-service: checkAd failed: " << error.what() << std::endl;
    return jsonAnswer(refusalReply(Refusal("The service could not handle the request.")));
  }
}

HttpAnswer Service::viewMedia(const Query& query) {
  return media(query, false);
}

HttpAnswer Service::signInImage(const Query& query) {
  return media(query, true);
}

HttpAnswer Service::media(const Query& query, bool signInScreen) {
  std::lock_guard lock(mutex_);
  try {
    Transaction transaction(db_);
    std::optional<MediaInfo> info = findMedia(db_, queryValue(query, signInScreen ? "imageid" : "mediaid"));
    bool allowed = false;
    if (signInScreen) {
      allowed = info && isPublicPicture(db_, *info);
    } else {
      std::optional<int64_t> userid = parseDecimal(queryValue(query, "userid"));
      std::optional<int64_t> viewer =
          userid ? sessionUser(*userid, queryValue(query, "token"), clock_.now()) : std::nullopt;
      if (!viewer) {
        transaction.commit();
        return plainAnswer(403, "not signed in");
      }
      allowed = info && mayView(db_, *viewer, *info);
    }
    if (!allowed) {
      transaction.commit();
      return plainAnswer(404, "no such media");
    }
    auto imagetype = query.find("imagetype");
    const bool file = !signInScreen && imagetype == query.end();
    std::string data, mime;
    if (file || info->type == 1) {
      Statement stored = db_.query("SELECT data, mime FROM media WHERE id = ?1", info->id);
      stored.step();
      data = stored.blob(0);
      mime = stored.text(1);
    } else if (info->type == 3) {
      // A video's image kinds are made from its first frame.
      data = videoFrameOf(db_, info->id).value_or(std::string());
    }
    transaction.commit();

    if (file) return {200, mime, std::move(data)};
    if (info->type == 3 && data.empty()) return plainAnswer(404, "the video has no thumbnail");
    if (info->type != 1 && info->type != 3) return plainAnswer(404, "not a picture");
    ImageKind kind = signInScreen ? ImageKind::Thumb : imageKindFor(imagetype->second);
    QByteArray picture = imageVariant(QByteArray(data.data(), static_cast<qsizetype>(data.size())), kind);
    if (picture.isEmpty()) return plainAnswer(500, "the picture could not be made");
    return {200, "image/jpeg", picture.toStdString()};
  } catch (const std::exception& error) {
    std::cerr << "quorvine-service: media request failed: " << error.what() << std::endl;
    return plainAnswer(500, "the media could not be read");
  }
}

}  // namespace qv::service
