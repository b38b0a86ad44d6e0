// The command line of quorvine-service:
//   quorvine-service --db FILE [--port N] [--clock-offset SECONDS] [--min-version N] [--seed-scale N]
//   quorvine-service --help
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qv::service {

struct ServiceOptions {
  std::string databasePath;
  int port = 0;                    // 0: the system picks a free port
  int64_t clockOffsetSeconds = 0;  // added to the wall clock for every service time
  int64_t minimumClientVersion = 112;
  int seedScale = 0;  // the larger seed's multiple (see seedScaled)
  bool help = false;  // --help: the usage is printed and nothing else happens
};

inline constexpr int kLargestSeedScale = 1000;

struct OptionsError {
  std::string message;
};

std::variant<ServiceOptions, OptionsError> parseServiceOptions(const std::vector<std::string>& arguments);

extern const char* const kServiceUsage;

}  // namespace qv::service
