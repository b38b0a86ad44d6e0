#pragma once
// A signed-in frame with both local databases open and their schema made: the memory store and
// the user's file in the test's documents directory. Helpers read rows back as JSON and build the service's
// records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "app/frame/local_schema.h"
#include "support/app_harness.h"
#include "support/query_rows.h"

namespace qv::app::testing {

using nlohmann::json;

// Every row of `sql` as an object of its columns, values with their stored types.
inline json rows(Database& db, const std::string& sql) {
  return test::queryRows(db, sql);
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.signIn(7);
    filePath_ = userDatabasePath(frame, 7).value();
    ASSERT_TRUE(harness.openStore({.userFileOnDisk = true})) << "schema";
  }

  void openFile() { frame.store.globalFileDB.emplace(Database::open(filePath_).value()); }

  json memory(const std::string& sql) { return rows(*frame.store.globalDB, sql); }
  json file(const std::string& sql) { return rows(*frame.store.globalFileDB, sql); }
  int64_t count(Database& db, const std::string& table) {
    return rows(db, "SELECT COUNT(*) AS n FROM " + table)[0]["n"].get<int64_t>();
  }

  // A private message as the service sends it: ids and flags as numbers, the type as text.
  static json message(int64_t serverid, json userid, json text = "hi", int userIsSender = 0,
                      int readStatus = 0, json type = "0") {
    return {{"serverid", serverid},     {"userid", userid},      {"userIsSender", userIsSender},
            {"message", text},          {"messagetype", type},   {"timestamp", 1000 + serverid},
            {"readStatus", readStatus}, {"recordingDuration", 0}};
  }
  static json entry(const std::string& table, json data) {
    return {{"databaseName", table}, {"databaseData", std::move(data)}};
  }

  qv::test::AppHarness harness;
  Frame& frame = harness.frame();
  std::string filePath_;
};

}  // namespace qv::app::testing
