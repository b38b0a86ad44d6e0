// quorvine-service: the stand-in service for local runs and end-to-end tests. Opens (or creates and
// seeds) its database, listens on 127.0.0.1, prints the address it serves, and stops on SIGINT or
// SIGTERM.
#include <pthread.h>

#include <QCoreApplication>
#include <csignal>
#include <iostream>
#include <thread>

#include "service/database.h"
#include "service/http_server.h"
#include "service/schema.h"
#include "service/seed.h"
#include "service/service.h"
#include "service/service_options.h"

using namespace qv::service;

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = parseServiceOptions(arguments);
  if (const auto* error = std::get_if<OptionsError>(&parsed)) {
    std::cerr << "quorvine-service: " << error->message << "\n" << kServiceUsage;
    return 2;
  }
  const ServiceOptions& options = std::get<ServiceOptions>(parsed);
  if (options.help) {
    std::cout << kServiceUsage;
    return 0;
  }

  // Signals are taken by one thread with sigwait, so they are blocked before any other thread exists.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  QCoreApplication app(argc, argv);  // image format plugins
  ServiceClock clock;
  clock.offsetSeconds = options.clockOffsetSeconds;

  try {
    Database db(options.databasePath);
    {
      Transaction transaction(db);
      if (createSchema(db)) {
        seed(db, clock.now());
        if (options.seedScale > 0) seedScaled(db, clock.now(), options.seedScale);
      }
      transaction.commit();
    }
    Service service(db, clock, ServiceSettings{options.minimumClientVersion});
    HttpServer server(service);
    int port = server.bind(options.port);
    if (port < 0) {
      std::cerr << "quorvine-service: cannot listen on 127.0.0.1:" << options.port << "\n";
      return 1;
    }
    std::cout << "quorvine-service listening on http://127.0.0.1:" << port << std::endl;

    std::thread waiter([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
    });
    server.run();
    pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter if run() ended by itself
    waiter.join();
  } catch (const std::exception& error) {
    std::cerr << "quorvine-service: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
