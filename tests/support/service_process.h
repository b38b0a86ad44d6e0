#pragma once
// The stand-in service (build/quorvine-service) as a child process for end-to-end tests: started
// on a fresh seeded database and a loopback port the system picks, stopped when this goes away.
//
//   qv::test::ServiceProcess service;
//   ASSERT_TRUE(service.running()) << service.errors();
//   std::string base = service.baseAddress();  // "http://127.0.0.1:PORT"
#include <functional>
#include <memory>
#include <string>

#include "support/temp_dir.h"

class QProcess;

namespace qv::test {

class ServiceProcess {
 public:
  ServiceProcess();
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::string baseAddress() const;
  // The service's SQLite file (to read what a test's requests changed).
  std::string databasePath() const { return dir_.file("service.sqlite"); }
  // What the service wrote to its error output so far.
  std::string errors();

 private:
  TempDir dir_;
  std::unique_ptr<QProcess> process_;
  int port_ = 0;
};

// Runs the Qt event loop (where the real HttpClient delivers) until `done` holds or `limitMs`
// passes; whether `done` holds.
bool spinUntil(const std::function<bool()>& done, int limitMs = 10000);

}  // namespace qv::test
