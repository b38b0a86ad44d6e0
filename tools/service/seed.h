// The data a new database starts with: five accounts with known passwords, three rooms with some
// messages, a few conversations (one with an open friend request, one from an ignored user),
// generated pictures and clips (MP3, AMR-NB voice, MP4 video), and uploads of every privacy.
#pragma once

#include <cstdint>
#include <span>

#include "service/database.h"

namespace qv::service {

struct SeedAccount {
  const char* username;
  const char* password;
};

// The seeded accounts; "demo" / "demo1234" is the one the README names.
std::span<const SeedAccount> seedAccounts();

// Fills a new database. Times are set relative to `now` (the service's clock).
void seed(Database& db, int64_t now);

// Adds to a seeded database, for benchmarks and large accounts, `scale` times: 100 users
// ("user000001" ..., all with the password "user12345"), one room, 1,000 room messages spread over
// all rooms, and 50 conversations of 10 messages each, 20 of them with demo.
void seedScaled(Database& db, int64_t now, int scale);
inline constexpr const char* kScaledUserPassword = "user12345";

}  // namespace qv::service
