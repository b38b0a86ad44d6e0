#include "service/http_server.h"

#include <httplib.h>

namespace qv::service {

namespace {
constexpr size_t kLargestBody = 64 * 1024 * 1024;

void send(httplib::Response& response, const HttpAnswer& answer) {
  response.status = answer.status;
  response.set_content(answer.body, answer.contentType.c_str());
}

Query queryOf(const httplib::Request& request) {
  Query query;
  for (const auto& [key, value] : request.params) query.emplace(key, value);
  return query;
}

std::string readBody(const httplib::ContentReader& reader) {
  std::string body;
  reader([&](const char* data, size_t length) {
    body.append(data, length);
    return true;
  });
  return body;
}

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

HttpServer::HttpServer(Service& service) : service_(service), server_(std::make_unique<httplib::Server>()) {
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
}

HttpServer::~HttpServer() {
  stop();
}

int HttpServer::bind(int port) {
  if (port == 0) return server_->bind_to_any_port("127.0.0.1");
  return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

void HttpServer::run() {
  server_->listen_after_bind();
}

void HttpServer::stop() {
  server_->stop();
}

bool HttpServer::isRunning() const {
  return server_->is_running();
}

}  // namespace qv::service
