#include "app/frame/saved_login.h"

#include <gtest/gtest.h>

#include "platform/system/credentials.h"
#include "support/temp_dir.h"

namespace qv::app {
namespace {

using nlohmann::json;

TEST(SavedLoginTest, UnusableValuesCountAsAbsentOrZero) {
  test::TempDir dir;
  CredentialsStore store(dir.file("credentials"));
  struct Case {
    json file;
    std::optional<std::string> username, password;
    int64_t charCount;
  } cases[] = {
      {{{"username", "demo"}, {"password", "d1"}, {"charCount", 8}}, "demo", "d1", 8},
      {{{"username", "demo"}, {"password", "d1"}}, "demo", "d1", 0},
      {{{"charCount", -3}}, std::nullopt, std::nullopt, 0},
      {{{"charCount", 2.5}}, std::nullopt, std::nullopt, 0},
      {{{"charCount", "8"}}, std::nullopt, std::nullopt, 0},
      {{{"charCount", 1e12}}, std::nullopt, std::nullopt, 0},
      {{{"username", 7}, {"password", nullptr}, {"charCount", 4.0}}, std::nullopt, std::nullopt, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.dump());
    ASSERT_TRUE(store.write(kSavedLoginFile, c.file).ok());
    auto saved = readSavedLogin(store);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->username, c.username);
    EXPECT_EQ(saved->password, c.password);
    EXPECT_EQ(saved->charCount, c.charCount);
  }
  for (json notAnObject : {json::array({1}), json("text")}) {
    ASSERT_TRUE(store.write(kSavedLoginFile, notAnObject).ok());
    EXPECT_FALSE(readSavedLogin(store)) << notAnObject.dump();
  }
  EXPECT_TRUE(deleteSavedLogin(store));
  EXPECT_FALSE(readSavedLogin(store));
  EXPECT_TRUE(deleteSavedLogin(store)) << "deleting what is not there is no error";
}

TEST(SavedLoginTest, OnlyAPlainNumberIsAUserId) {
  for (json good : {json(0), json(7), json(uint64_t(1) << 40), json("12"), json("000123")})
    EXPECT_TRUE(isPlainUserId(good)) << good.dump();
  for (json bad : {json(), json(-1), json(1.5), json(true), json(""), json("12a"), json("../7"), json(" 7"),
                   json("12345678901234567890"), json::array({7}), json{{"id", 7}}})
    EXPECT_FALSE(isPlainUserId(bad)) << bad.dump();
}

}  // namespace
}  // namespace qv::app
