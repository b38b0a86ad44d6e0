#pragma once
// Building addresses and form bodies: percent-encoding of every value (and its decoding), a query builder, a
// form body builder, and the check of the service's base address.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/result.h"

namespace qv {

// RFC 3986 percent-encoding: every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~) becomes
// %XX (upper-case hex). Spaces become %20, "+" becomes %2B.
std::string percentEncode(std::string_view text);

// The reverse: every "%XX" with two hex digits (either case) becomes that byte; a "%" not followed
// by two hex digits stays as it is, and "+" stays "+" (this is not form decoding). The result is
// bytes: a decoded "%00" or an invalid UTF-8 sequence is kept as given.
std::string percentDecode(std::string_view text);

// key=value pairs joined by "&", each key and value percent-encoded, in the order added.
class QueryBuilder {
 public:
  QueryBuilder& add(std::string_view key, std::string_view value);
  QueryBuilder& add(std::string_view key, long long value);
  bool empty() const { return pairs_.empty(); }
  // "k1=v1&k2=v2" (no leading "?").
  std::string str() const;
  // `base` followed by "?" and the query ("&" when `base` already has a query); `base` alone
  // when nothing was added.
  std::string appendTo(std::string_view base) const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

// An application/x-www-form-urlencoded body: the same encoding as a query.
using FormBody = QueryBuilder;
inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

// Whether `host` is a loopback host: "localhost", 127.0.0.0/8 or ::1 (with or without brackets).
bool isLoopbackHost(std::string_view host);

// Checks the service's base address ("https://host[:port][/path]"): it must be an absolute https://
// address with a host, or http:// only for a loopback host. Gives the address without a trailing
// "/" so that paths ("/api/...") can be appended.
Result<std::string> checkBaseAddress(std::string_view address);

}  // namespace qv
