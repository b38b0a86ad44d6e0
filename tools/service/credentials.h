// Secrets of the service. The client sends the MD5 hex digest of a password; the service keeps
// only a salted PBKDF2 hash of that digest, and of each session token only its SHA-256, so that the
// database file holds nothing that signs anybody in.
#pragma once

#include <string>
#include <string_view>

namespace qv::service {

struct PasswordRecord {
  std::string salt;  // raw bytes
  std::string hash;  // raw bytes
};

// True for 32 hexadecimal digits, the form of the digest the client sends.
bool isPasswordDigest(std::string_view digest);
// The MD5 hex digest of a password, as the client computes it (for the seeded accounts and tests).
std::string passwordDigest(std::string_view password);

PasswordRecord hashPasswordDigest(std::string_view digest);
bool verifyPasswordDigest(std::string_view digest, const PasswordRecord& record);

// A new random session token (hexadecimal text) and the form in which it is stored.
std::string newSessionToken();
std::string tokenHash(std::string_view token);

// Random hexadecimal text of `length` characters (media ids).
std::string randomHex(size_t length);

}  // namespace qv::service
