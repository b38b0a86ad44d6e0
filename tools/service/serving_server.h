// The stand-in's HTTP server with its connections kept outside the workers: an accepted
// connection waits among the WaitingConnections until its request's line and headers are here, a
// worker serves that one request, and the connection goes back to wait for its next. So idle
// kept-alive clients and slow senders hold no worker, and the workers stay free for requests.
#pragma once

#include <httplib.h>

#include <mutex>

#include "service/waiting_connections.h"

namespace qv::service {

class ServingServer final : public httplib::Server {
 public:
  ServingServer();
  ~ServingServer() override;  // finish()es

  // Lengthens the bound socket's queue of connections not yet accepted, so that many clients can
  // connect at once (the library's own is 5, past which a connect waits for a resend).
  void widenBacklog();
  // After listening ended: closes the waiting connections and lets the workers finish theirs.
  void finish();

 private:
  // The accepting side's hand-over: the connection waits for its first request.
  bool process_and_close_socket(socket_t sock) override;
  // Serves the one request whose headers have arrived, then parks the connection again (or
  // closes it).
  void serve(Connection c);

  httplib::ThreadPool workers_;
  WaitingConnections waiting_;
  std::once_flag finished_;
};

}  // namespace qv::service
