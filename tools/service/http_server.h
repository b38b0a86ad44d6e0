// The HTTP side of the stand-in service: the client's endpoints, the ad network stand-in and the
// pages, on 127.0.0.1 only, plain HTTP. Bodies
// are read raw (the envelope is not form-decoded, so "+" stays "+"), multipart forms part by part.
// Connections between requests, idle or still sending their headers, hold no worker (see
// serving_server.h), so many kept-alive clients and slow senders leave the service answering.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "service/service.h"

namespace qv::service {

class ServingServer;

class HttpServer {
 public:
  explicit HttpServer(Service& service);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1 at `port` (0: the system picks one). Returns the port, or -1 on failure.
  int bind(int port);
  // Serves until stop(); call after bind().
  void run();
  // Makes run() return; safe from another thread.
  void stop();
  bool isRunning() const;

 private:
  Service& service_;
  std::unique_ptr<ServingServer> server_;
  std::string base_;  // "http://127.0.0.1:PORT" once bound
  std::atomic<unsigned> adTurn_{0};
};

}  // namespace qv::service
