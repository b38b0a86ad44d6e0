#pragma once
// One of the two local databases (the memory store `globalDB` or the user's file `globalFileDB`)
// together with the statements kept prepared for it. A statement is prepared on its first use and
// lives exactly as long as its database, so a database opened later never runs a statement of an
// earlier one, and closing the database closes its connection.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/database.h"

namespace qv::app {

class LocalDatabase : public Database {
 public:
  explicit LocalDatabase(Database db) : Database(std::move(db)) {}
  LocalDatabase(LocalDatabase&&) noexcept = default;
  LocalDatabase& operator=(LocalDatabase&&) noexcept = default;

  // The kept statement for `sql`, prepared on first use. The pointer stays valid until close().
  Result<Statement*> cached(std::string_view sql);
  // Drops the kept statements and closes the connection.
  void close() {
    statements_.clear();
    Database::close();
  }

 private:
  std::map<std::string, Statement, std::less<>> statements_;
};

// The partners whose conversation history has been copied from the user's file into the current
// memory database. It describes that memory database only: a new memory database starts it empty,
// and a conversation deleted from memory leaves it, so that the conversation screen reloads (and
// copies again) the next time it is opened.
class LoadedHistories {
 public:
  bool contains(int64_t partner) const { return std::find(ids_.begin(), ids_.end(), partner) != ids_.end(); }
  void add(int64_t partner) {
    if (!contains(partner)) ids_.push_back(partner);
  }
  void remove(int64_t partner) { std::erase(ids_, partner); }
  void clear() { ids_.clear(); }
  const std::vector<int64_t>& partners() const { return ids_; }

 private:
  std::vector<int64_t> ids_;
};

// The store's state (local_schema.h, write_database.h, memory_to_file.h, local_store.h): this run's
// memory database and the user's database file, absent until the launch opens them, the file's
// full path, the histories copied into memory and the file's unread count.
struct StoreState {
  std::optional<LocalDatabase> globalDB, globalFileDB;
  std::string globalFileDBPath;
  LoadedHistories messagesLoadedIntoMemory;
  int64_t fileUnreadCount = 0;

  // Takes `memory` as this run's memory database; no history is in it yet.
  void useMemoryDatabase(Database memory) {
    globalDB.emplace(std::move(memory));
    messagesLoadedIntoMemory.clear();
  }
};

}  // namespace qv::app
