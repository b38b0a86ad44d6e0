#pragma once
// The rows of a poll-sized reply as the service sends them (ids as numbers, message types and a
// few counts as text), shared by the store and poll benchmarks so that both measure the same
// data: 1,000 private messages, 200 users, 500 chat room messages and 50 rooms.
#include <nlohmann/json.hpp>
#include <string>

namespace qv::bench {

// A message text of 3 to 14 words, some with entities.
inline std::string messageText(int i) {
  static const char* words[] = {"hello", "are", "you", "&lt;there&gt;", "tonight", "it's",
                                "fine",  "see", "ya"};
  std::string s;
  for (int w = 0; w < 3 + i % 12; ++w) s += std::string(words[(i + w) % 9]) + " ";
  return s;
}

// Server ids from `firstServerId` up.
inline nlohmann::json privateMessageRows(int64_t firstServerId) {
  nlohmann::json pm = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i)
    pm.push_back({{"serverid", firstServerId + i},
                  {"userid", 100 + i % 60},
                  {"userIsSender", i % 3 == 0 ? 1 : 0},
                  {"message", messageText(i)},
                  {"messagetype", std::to_string(i % 5 == 4 ? 1 : 0)},
                  {"timestamp", 1700000000 + i},
                  {"readStatus", 0},
                  {"recordingDuration", "0"}});
  return pm;
}

// Every user is in `room`.
inline nlohmann::json userRows(const std::string& room) {
  nlohmann::json users = nlohmann::json::array();
  for (int i = 0; i < 200; ++i)
    users.push_back({{"userid", 100 + i},
                     {"username", "user" + std::to_string(i)},
                     {"age", std::to_string(20 + i % 40)},
                     {"sex", 1 + i % 2},
                     {"location", "Town " + std::to_string(i)},
                     {"joinDate", "2013-04-05"},
                     {"profileMessage", messageText(i)},
                     {"onlinestatus", i % 2},
                     {"isIdle", 0},
                     {"lastonline", 1700000000 + i},
                     {"lastActivity", 1700000000 + i},
                     {"currentroom", room},
                     {"profileimageid", std::to_string(9000 + i)},
                     {"friendStatus", 0},
                     {"ignoreStatus", 0},
                     {"uploadCount", i % 7}});
  return users;
}

// Server ids 80000 to 80499.
inline nlohmann::json chatroomMessageRows() {
  nlohmann::json chat = nlohmann::json::array();
  for (int i = 0; i < 500; ++i)
    chat.push_back({{"serverid", 80000 + i},
                    {"userid", 100 + i % 200},
                    {"message", messageText(i)},
                    {"messagetype", std::to_string(i % 4)},
                    {"timestamp", 1700000000 + i}});
  return chat;
}

inline nlohmann::json openChatroomRows() {
  nlohmann::json rooms = nlohmann::json::array();
  for (int i = 0; i < 50; ++i)
    rooms.push_back({{"serverid", 10 + i},
                     {"chatroom", "Room " + std::to_string(i)},
                     {"owner", "owner"},
                     {"usercount", i}});
  return rooms;
}

}  // namespace qv::bench
