#pragma once
// Reading a test's database: every row of a query as an object of its columns, values with their
// stored types (integers stay integers, texts texts).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/store/database.h"

namespace qv::test {

inline nlohmann::json queryRows(Database& db, const std::string& sql) {
  nlohmann::json out = nlohmann::json::array();
  auto st = db.prepare(sql);
  EXPECT_TRUE(st) << sql << ": " << st.error().message;
  if (!st) return out;
  auto q = st->query();
  while (true) {
    auto r = q.step();
    EXPECT_TRUE(r) << r.error().message;
    if (!r || !*r) break;
    nlohmann::json row = nlohmann::json::object();
    for (int c = 0; c < q.columnCount(); ++c) row[q.columnName(c)] = q.json(c);
    out.push_back(row);
  }
  return out;
}

}  // namespace qv::test
