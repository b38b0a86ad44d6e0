// The stand-in service behind the HTTP server: the four endpoints of the client, each answered from
// one SQLite database. Every enveloped request goes through one path: decode the envelope, find the
// request's handler in its endpoint's table, check `userid` and `token` for a "datarequest", run the
// handler in one transaction, and write the reply (`status`, `datatype`, or the refusal). Requests
// are answered one at a time; only the password hashing of sign-in and registration runs beside
// them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "service/database.h"
#include "service/handlers.h"
#include "service/service_clock.h"

namespace qv::service {

// The endpoints' paths on the service host.
inline constexpr const char* kDataEndpoint = "/api/api105.php";
inline constexpr const char* kMediaEndpoint = "/api/viewMedia104.php";
inline constexpr const char* kSignInEndpoint = "/api/api103_loginScreen.php";
inline constexpr const char* kSignInImageEndpoint = "/api/api101_loginScreenimage.php";
inline constexpr const char* kCheckAdEndpoint = "/api/checkAd.php";

// One part of a multipart form.
struct FormPart {
  std::string name;
  std::string filename;
  std::string contentType;
  std::string content;
};

using Query = std::map<std::string, std::string, std::less<>>;

struct HttpAnswer {
  HttpAnswer() = default;
  HttpAnswer(int code, std::string type, std::string content, std::string redirect = {})
      : status(code), contentType(std::move(type)), body(std::move(content)), location(std::move(redirect)) {}

  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::string location;  // a redirect's target
};

class Service {
 public:
  Service(Database& db, ServiceClock clock, ServiceSettings settings = {});

  // POST bodies of the data endpoint (enveloped requests) and of the sign-in endpoint.
  HttpAnswer dataEndpoint(std::string_view body);
  HttpAnswer signInEndpoint(std::string_view body);
  // A multipart POST to the data endpoint (uploadMedia).
  HttpAnswer upload(const std::vector<FormPart>& parts);
  // GETs of the media endpoint and of the sign-in image endpoint.
  HttpAnswer viewMedia(const Query& query);
  HttpAnswer signInImage(const Query& query);
  // The ad registration form POST ("userid=..&acid=..&mtpid=..&imgURL=..", no envelope): its
  // `refreshTime` and `adID` as JSON.
  HttpAnswer checkAd(std::string_view body);

  const ServiceClock& clock() const { return clock_; }

 private:
  HttpAnswer answer(std::string_view body, bool dataEndpoint);
  // Runs one request in a transaction and writes its reply; `signedIn` requests check the session
  // first.
  nlohmann::json run(std::string_view datatype, const nlohmann::json& request, bool signedIn,
                     const std::function<nlohmann::json(Context&)>& call,
                     const PasswordWork* password = nullptr);
  // The user of a valid (userid, token) pair, whose visit is then noted.
  std::optional<int64_t> sessionUser(int64_t userid, std::string_view token, int64_t now);
  HttpAnswer media(const Query& query, bool signInScreen);

  Database& db_;
  ServiceClock clock_;
  ServiceSettings settings_;
  std::mutex mutex_;
};

}  // namespace qv::service
