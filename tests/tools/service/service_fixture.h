// A seeded service in the test process, served over loopback HTTP on a port the system picks, on a
// clock the test sets; and the requests a client sends, built the way the client builds them.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "service/database.h"
#include "service/http_server.h"
#include "service/service.h"

namespace qv::service::testing {

using nlohmann::json;

struct Session {
  int64_t userid = 0;
  std::string token;
};

class ServiceFixture : public ::testing::Test {
 public:
  static constexpr int64_t kStartTime = 1'700'000'000;

 protected:
  void SetUp() override;
  void TearDown() override;

  // An enveloped POST; the reply decoded (null when the body is not JSON).
  json post(const char* endpoint, const json& request);
  json postBody(const char* endpoint, const std::string& body);
  json login(const std::string& username, const std::string& password);
  // Logs a seeded user in (password from the seed) and expects success.
  Session signIn(const std::string& username);
  // A "datarequest" of the signed-in user.
  json request(const Session& session, const std::string& subaction, json fields = json::object());
  json poll(const Session& session, int64_t lastChat, int64_t lastPrivate, int64_t lastUserUpdate,
            json inboxUserList = "");
  httplib::Result get(const std::string& path, const httplib::Params& params);
  httplib::Result upload(const Session& session, int mediaType, int privacy, const std::string& bytes,
                         const std::string& duration = "");

  int64_t userId(const std::string& username);
  std::string profileImageOf(const std::string& username);

  std::atomic<int64_t> now_{kStartTime};
  ServiceSettings settings_;
  QTemporaryDir dir_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<Service> service_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
  int port_ = 0;  // the server's loopback port
};

// The record of user `id` in a `userData` list, or nullptr.
const json* userRecord(const json& users, int64_t id);
// A refusal: status 0 with a failureReason text that is not empty.
void expectRefused(const json& reply, const std::string& what);

// A plain TCP connection to 127.0.0.1:`port`, or -1.
int connectTo(int port);

// A JPEG of the given size.
std::string jpeg(int width, int height);
// The (width, height) of decoded picture bytes, (0, 0) when they are not a picture.
std::pair<int, int> pictureSize(const std::string& bytes);

}  // namespace qv::service::testing
