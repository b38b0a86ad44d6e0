// The service's own clock in whole seconds since the epoch: the wall clock plus a fixed offset, so
// that a run can pretend the service's clock differs from the client's. Tests replace the source.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace qv::service {

struct ServiceClock {
  std::function<int64_t()> source = [] {
    return static_cast<int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
  };
  int64_t offsetSeconds = 0;

  int64_t now() const { return source() + offsetSeconds; }
};

}  // namespace qv::service
