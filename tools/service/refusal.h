// A refused request: thrown by a handler (or the field readers) and turned by the shared reply
// writer into `status` 0 with `failureReason`, `failureCode` and any further keys of the refusal.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::service {

struct Refusal : std::exception {
  explicit Refusal(std::string why, std::optional<int> failureCode = std::nullopt,
                   nlohmann::json more = nlohmann::json::object())
      : reason(std::move(why)), code(failureCode), extra(std::move(more)) {}
  const char* what() const noexcept override { return reason.c_str(); }

  std::string reason;
  std::optional<int> code;
  nlohmann::json extra;
};

}  // namespace qv::service
