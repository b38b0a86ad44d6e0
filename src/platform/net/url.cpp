/*
 * Builds and checks addresses as text. Query pairs are stored raw and percent-encoded once, when
 * str() joins them, so callers add plain values. checkBaseAddress splits an address into scheme,
 * host and port, returns an error at the first rule it breaks, and asks isLoopbackHost whether
 * plain http may be used. Loopback is judged from the spelling alone, with no name lookup. Only
 * QueryBuilder keeps state between calls, in its list of pairs.
 */
#include "platform/net/url.h"

#include <cctype>

namespace qv {

namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isIpv4Loopback(std::string_view h) {
  // 127.a.b.c with four decimal parts of 0..255.
  int parts = 0;
  size_t i = 0;
  int first = -1;
  // `<=` lets a trailing dot give one more, empty part, which is refused: "127.0.0.1." fails at i
  // = 10, as an empty host does at i = 0.
  while (i <= h.size()) {
    size_t j = h.find('.', i);
    if (j == std::string_view::npos) j = h.size();
    std::string_view p = h.substr(i, j - i);
    if (p.empty() || p.size() > 3) return false;
    int v = 0;
    for (char c : p) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    if (v > 255) return false;
    if (parts == 0) first = v;
    ++parts;
    i = j + 1;
    if (j == h.size()) break;
  }
  return parts == 4 && first == 127;
}
}  // namespace

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The loop variable is unsigned so that bytes from 0x80 up still give digit indexes of 0 to 15:
  // 0xE9 becomes "%E9", and a space "%20".
  for (unsigned char c : text) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string percentDecode(std::string_view text) {
  auto hexValue = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' without two hex digits after it is kept as it stands, so decoding never fails: "%41"
    // gives "A", "5%" stays "5%". A '+' is kept too.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

QueryBuilder& QueryBuilder::add(std::string_view key, std::string_view value) {
  pairs_.emplace_back(std::string(key), std::string(value));
  return *this;
}

QueryBuilder& QueryBuilder::add(std::string_view key, long long value) {
  return add(key, std::to_string(value));
}

std::string QueryBuilder::str() const {
  std::string out;
  for (auto& [k, v] : pairs_) {
    // Each pair leaves at least its '=', so `out` is empty only before the first one, even when
    // key and value are empty.
    if (!out.empty()) out += '&';
    out += percentEncode(k);
    out += '=';
    out += percentEncode(v);
  }
  return out;
}

std::string QueryBuilder::appendTo(std::string_view base) const {
  std::string out(base);
  if (pairs_.empty()) return out;
  out += base.find('?') == std::string_view::npos ? '?' : '&';
  out += str();
  return out;
}

bool isLoopbackHost(std::string_view host) {
  std::string h = lower(host);
  // checkBaseAddress passes an IPv6 host with its brackets, as in "[::1]"; they are stripped
  // before comparing.
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (h == "localhost" || h == "::1" || h == "0:0:0:0:0:0:0:1") return true;
  return isIpv4Loopback(h);
}

Result<std::string> checkBaseAddress(std::string_view address) {
  std::string a(address);
  size_t sep = a.find("://");
  if (sep == std::string::npos) return Error{-1, "the service address must start with https://"};
  std::string scheme = lower(std::string_view(a).substr(0, sep));
  if (scheme != "https" && scheme != "http") return Error{-1, "the service address must start with https://"};
  std::string rest = a.substr(sep + 3);
  for (char c : rest) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return Error{-1, "the service address holds a space or a control character"};
  }
  size_t end = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, end);
  if (rest.find_first_of("?#") != std::string::npos)
    return Error{-1, "the service address must not carry a query or fragment"};
  if (authority.find('@') != std::string::npos)
    return Error{-1, "the service address must not carry a user name or password"};
  // Host, then an optional ":port".
  std::string host = authority, port;
  // A bracketed host holds colons of its own, so the port is looked for only after the ']':
  // "[::1]:8080" gives host "[::1]" and port "8080".
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return Error{-1, "the service address has a broken host"};
    host = authority.substr(0, close + 1);
    std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return Error{-1, "the service address has a broken host"};
      port = after.substr(1);
    }
  } else if (size_t colon = authority.find(':'); colon != std::string::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() || host == "[]") return Error{-1, "the service address has no host"};
  if (authority.find(':') != std::string::npos && authority.back() == ':')
    return Error{-1, "the service address has an empty port"};
  for (char c : port)
    if (c < '0' || c > '9') return Error{-1, "the service address has a broken port"};
  // The length test comes first so that std::stoi sees at most five digits, which fit an int;
  // "70000" then fails the range test. An address without a port is accepted.
  if (!port.empty() && (port.size() > 5 || std::stoi(port) > 65535 || std::stoi(port) == 0))
    return Error{-1, "the service address has a broken port"};
  if (scheme == "http" && !isLoopbackHost(host))
    return Error{-1, "a plain http:// service address is allowed only for a loopback host; use https://"};
  while (!a.empty() && a.back() == '/') a.pop_back();
  // Normalise the scheme's case; the rest stays as given.
  return scheme + a.substr(sep);
}

}  // namespace qv
