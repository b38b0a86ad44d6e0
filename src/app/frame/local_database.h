#pragma once
// One of the two local databases (the memory store `globalDB` or the user's file `globalFileDB`)
// together with the statements kept prepared for it. A statement is prepared on its first use and
// lives exactly as long as its database, so a database opened later never runs a statement of an
// earlier one, and closing the database closes its connection.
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

// The store's state (local_schema.h, write_database.h, memory_to_file.h, local_store.h): this run's
// memory database and the user's database file, absent until the launch opens them, the file's
// full path, the message ids copied into memory and the file's unread count.
struct StoreState {
  std::optional<LocalDatabase> globalDB, globalFileDB;
  std::string globalFileDBPath;
  std::vector<int64_t> messagesLoadedIntoMemory;
  int64_t fileUnreadCount = 0;
};

}  // namespace qv::app
