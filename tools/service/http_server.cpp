#include "service/http_server.h"

#include <httplib.h>

#include "service/pages.h"
#include "service/serving_server.h"

namespace qv::service {

namespace {
constexpr size_t kLargestBody = 64 * 1024 * 1024;

// The status comes from the answer as it is; a location adds the header but does not itself turn
// the answer into a redirect.
void send(httplib::Response& response, const HttpAnswer& answer) {
  response.status = answer.status;
  if (!answer.location.empty()) response.set_header("Location", answer.location);
  response.set_content(answer.body, answer.contentType.c_str());
}

Query queryOf(const httplib::Request& request) {
  Query query;
  for (const auto& [key, value] : request.params) query.emplace(key, value);
  return query;
}

// The reader hands over the body in chunks, so they are appended until it ends. Returning true
// asks for the next chunk; false would break off the reading.
std::string readBody(const httplib::ContentReader& reader) {
  std::string body;
  reader([&](const char* data, size_t length) {
    body.append(data, length);
    return true;
  });
  return body;
}

// A part's header comes before its content, so the first callback opens a new part and the second
// appends to the last one. That order is what makes back() valid, and one part's content may come
// in several chunks.
std::vector<FormPart> readParts(const httplib::ContentReader& reader) {
  std::vector<FormPart> parts;
  reader(
      [&](const httplib::MultipartFormData& header) {
        parts.push_back({header.name, header.filename, header.content_type, {}});
        return true;
      },
      [&](const char* data, size_t length) {
        parts.back().content.append(data, length);
        return true;
      });
  return parts;
}
}  // namespace

HttpServer::HttpServer(Service& service) : service_(service), server_(std::make_unique<ServingServer>()) {
  server_->set_payload_max_length(kLargestBody);
  server_->Post(kDataEndpoint, [this](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& reader) {
    if (request.is_multipart_form_data())
      send(response, service_.upload(readParts(reader)));
    else
      send(response, service_.dataEndpoint(readBody(reader)));
  });
  server_->Post(kSignInEndpoint, [this](const httplib::Request&, httplib::Response& response,
                                        const httplib::ContentReader& reader) {
    send(response, service_.signInEndpoint(readBody(reader)));
  });
  server_->Get(kMediaEndpoint, [this](const httplib::Request& request, httplib::Response& response) {
    send(response, service_.viewMedia(queryOf(request)));
  });
  server_->Get(kSignInImageEndpoint, [this](const httplib::Request& request, httplib::Response& response) {
    send(response, service_.signInImage(queryOf(request)));
  });
  server_->Post(kCheckAdEndpoint, [this](const httplib::Request&, httplib::Response& response,
                                         const httplib::ContentReader& reader) {
    send(response, service_.checkAd(readBody(reader)));
  });
  server_->Get(pages::kAdRequestPath, [this](const httplib::Request&, httplib::Response& response) {
    send(response, pages::adSnippet(base_, adTurn_++));
  });
  server_->Get(pages::kAdImagePath, [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::adImage(queryOf(request)));
  });
  server_->Get(pages::kAdLandingPath, [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::adLandingPage(queryOf(request)));
  });
  server_->Get(pages::kUserAgentPath, [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::userAgentRedirect(request.get_header_value("User-Agent")));
  });
  server_->Get(pages::kForgotPasswordPath, [](const httplib::Request&, httplib::Response& response) {
    send(response, pages::forgotPasswordPage());
  });
  // Last, so that the named pages above take their paths first.
  server_->Get(R"(/api/.+)", [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::userAgentEcho(request.path));
  });
}

HttpServer::~HttpServer() {
  stop();
}

int HttpServer::bind(int port) {
  int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                        : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound > 0) {
    server_->widenBacklog();
    base_ = "http://127.0.0.1:" + std::to_string(bound);
  }
  return bound;
}

void HttpServer::run() {
  server_->listen_after_bind();
  server_->finish();
}

void HttpServer::stop() {
  server_->stop();
}

bool HttpServer::isRunning() const {
  return server_->is_running();
}

}  // namespace qv::service
