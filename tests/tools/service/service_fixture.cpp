#include "service_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "service/credentials.h"
#include "service/envelope.h"
#include "service/schema.h"
#include "service/seed.h"

namespace qv::service::testing {

namespace {
// Seeding hashes passwords and draws pictures; it is done once and copied for every test.
const QString& seededTemplate() {
  static QTemporaryDir dir;
  // The lambda runs on the first call only. Its transaction and database are destroyed when it
  // returns, before any test copies the file.
  static QString path = [] {
    QString file = dir.filePath("template.sqlite");
    Database db(file.toStdString());
    Transaction transaction(db);
    createSchema(db);
    // Passes 1,699,999,940, which is 60 below the test clock's start, so the seed's time is
    // already past when a test begins.
    seed(db, ServiceFixture::kStartTime - 60);
    transaction.commit();
    return file;
  }();
  return path;
}
}  // namespace

void ServiceFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  QString path = dir_.filePath("service.sqlite");
  ASSERT_TRUE(QFile::copy(seededTemplate(), path));
  db_ = std::make_unique<Database>(path.toStdString());
  ServiceClock clock;
  // Reads now_ afresh on each call, so a test moves the service's time by storing a new value.
  // now_ is atomic because the server's thread may read it meanwhile.
  clock.source = [this] { return now_.load(); };
  service_ = std::make_unique<Service>(*db_, clock, settings_);
  server_ = std::make_unique<HttpServer>(*service_);
  int port = port_ = server_->bind(0);
  ASSERT_GT(port, 0);
  thread_ = std::thread([this] { server_->run(); });
  while (!server_->isRunning()) std::this_thread::yield();
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
}

void ServiceFixture::TearDown() {
  // GoogleTest calls this even when an assertion stopped SetUp early, so the server may be null
  // and the thread never started. Stopping comes first because join waits for run() to return.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

json ServiceFixture::postBody(const char* endpoint, const std::string& body) {
  // The client names no content type; its HTTP library sends the form type.
  httplib::Result result = client_->Post(endpoint, body, "application/x-www-form-urlencoded");
  // A transport failure or another status gives null. A body that does not parse gives the
  // library's discarded value instead of an exception.
  if (!result || result->status != 200) return json();
  return json::parse(result->body, nullptr, false);
}

json ServiceFixture::post(const char* endpoint, const json& request) {
  return postBody(endpoint, encodeEnvelope(request));
}

json ServiceFixture::login(const std::string& username, const std::string& password) {
  return post(kDataEndpoint, {{"action", "login"},
                              {"username", username},
                              {"password", passwordDigest(password)},
                              {"deviceType", 3},
                              {"deviceLanguageCode", "en"}});
}

Session ServiceFixture::signIn(const std::string& username) {
  for (const SeedAccount& account : seedAccounts()) {
    if (account.username != username) continue;
    json reply = login(username, account.password);
    // Indexing a null reply turns it into an object, so after a failed request value() below falls
    // back to userid 0 and an empty token.
    EXPECT_EQ(reply["status"], 1) << reply.dump();
    return {reply.value("userid", int64_t{0}), reply.value("token", std::string())};
  }
  ADD_FAILURE() << "no seeded account " << username;
  return {};
}

json ServiceFixture::request(const Session& session, const std::string& subaction, json fields) {
  // These keys are written last and replace any of the same name in the caller's fields.
  fields["userid"] = session.userid;
  fields["token"] = session.token;
  fields["action"] = "datarequest";
  fields["subaction"] = subaction;
  fields["deviceType"] = 3;
  fields["deviceID"] = "0123456789abcdef0123456789abcdef";
  return post(kDataEndpoint, fields);
}

json ServiceFixture::poll(const Session& session, int64_t lastChat, int64_t lastPrivate,
                          int64_t lastUserUpdate, json inboxUserList) {
  return request(session, "dataPoll",
                 {{"lastchatid", lastChat},
                  {"lastimid", lastPrivate},
                  {"lastUserUpdateID", lastUserUpdate},
                  {"inboxUserList", inboxUserList}});
}

httplib::Result ServiceFixture::get(const std::string& path, const httplib::Params& params) {
  return client_->Get(path, params, httplib::Headers());
}

httplib::Result ServiceFixture::upload(const Session& session, int mediaType, int privacy,
                                       const std::string& bytes, const std::string& duration) {
  httplib::MultipartFormDataItems items = {
      {"userid", std::to_string(session.userid), "", ""},
      {"token", session.token, "", ""},
      {"action", "datarequest", "", ""},
      {"subaction", "uploadMedia", "", ""},
      {"privacyType", std::to_string(privacy), "", ""},
      {"mediaType", std::to_string(mediaType), "", ""},
  };
  // Without a duration the part is left out altogether, not sent empty.
  if (!duration.empty()) items.push_back({"recordingDuration", duration, "", ""});
  // Media type 1 is sent as a JPEG; every other value goes out as a 3GP recording.
  items.push_back({"fileData", bytes, mediaType == 1 ? "newUploadImage.jpg" : "newAudioRecording.3gp",
                   mediaType == 1 ? "image/jpeg" : "audio/3gp"});
  return client_->Post(kDataEndpoint, items);
}

int64_t ServiceFixture::userId(const std::string& username) {
  return db_->scalar(0, "SELECT id FROM users WHERE username = ?1", username);
}

std::string ServiceFixture::profileImageOf(const std::string& username) {
  Statement stmt = db_->query("SELECT profile_image FROM users WHERE username = ?1", username);
  return stmt.step() ? stmt.text(0) : std::string();
}

// The result points into `users`, so the list must outlive it and stay unchanged.
const json* userRecord(const json& users, int64_t id) {
  for (const json& user : users)
    if (user["userid"] == id) return &user;
  return nullptr;
}

void expectRefused(const json& reply, const std::string& what) {
  // A failed ASSERT leaves only this function; the calling test carries on.
  ASSERT_TRUE(reply.is_object()) << what;
  EXPECT_EQ(reply["status"], 0) << what << ": " << reply.dump();
  ASSERT_TRUE(reply.contains("failureReason")) << what;
  EXPECT_TRUE(reply["failureReason"].is_string() && !reply["failureReason"].get<std::string>().empty())
      << what;
}

std::string jpeg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so they are filled before encoding.
  image.fill(QColor(90, 140, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

std::pair<int, int> pictureSize(const std::string& bytes) {
  QImage image = QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return {image.width(), image.height()};
}

int connectTo(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace qv::service::testing
