#include "service/service_options.h"

#include <charconv>

namespace qv::service {

const char* const kServiceUsage =
    "usage: quorvine-service --db FILE [--port N] [--clock-offset SECONDS] [--min-version N]\n"
    "                        [--seed-scale N]\n"
    "       quorvine-service --help\n"
    "  --db FILE               the SQLite database (created and seeded when new)\n"
    "  --port N                the loopback port; 0 or absent lets the system pick one\n"
    "  --clock-offset SECONDS  shift the service's clock against the wall clock\n"
    "  --min-version N         the oldest client version that may launch (default 112)\n"
    "  --seed-scale N          a new database also gets N x 100 users, N rooms, N x 1,000 room\n"
    "                          messages and N x 50 conversations (at most 1000)\n"
    "  --help                  print this text and exit\n";

namespace {
// The whole text must be one number: "80x" fails because parsing stops before the x, and a value
// too large for 64 bits fails through the error code. The leading plus is skipped by hand because
// std::from_chars does not accept one.
bool parseInteger(const std::string& text, int64_t& value) {
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::variant<ServiceOptions, OptionsError> parseServiceOptions(const std::vector<std::string>& arguments) {
  ServiceOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      return options;
    }
    if (i + 1 >= arguments.size()) return OptionsError{"missing value for " + flag};
    const std::string& value = arguments[++i];
    int64_t number = 0;
    if (flag == "--db") {
      options.databasePath = value;
    } else if (flag == "--port") {
      if (!parseInteger(value, number) || number < 0 || number > 65535)
        return OptionsError{"--port needs a number from 0 to 65535"};
      options.port = static_cast<int>(number);
    } else if (flag == "--clock-offset") {
      if (!parseInteger(value, number)) return OptionsError{"--clock-offset needs a whole number of seconds"};
      options.clockOffsetSeconds = number;
    } else if (flag == "--min-version") {
      if (!parseInteger(value, number) || number < 0) return OptionsError{"--min-version needs a number"};
      options.minimumClientVersion = number;
    } else if (flag == "--seed-scale") {
      if (!parseInteger(value, number) || number < 0 || number > kLargestSeedScale)
        return OptionsError{"--seed-scale needs a number from 0 to 1000"};
      options.seedScale = static_cast<int>(number);
    } else {
      return OptionsError{"unknown option " + flag};
    }
  }
  if (options.databasePath.empty()) return OptionsError{"--db FILE is required"};
  return options;
}

}  // namespace qv::service
