#pragma once
// The user grid on the app harness: a signed-in user (7), the memory store with its schema and
// the default theme, the grid registered, recording `mainScene` and `viewProfile` screens.
// Helpers seed users and list tables through the store writer, open the grid and tap its tiles.
#include <gtest/gtest.h>

#include <QFile>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/write_database.h"
#include "app/people/user_filter_panel.h"
#include "app/people/user_grid_scene.h"
#include "platform/store/database.h"
#include "platform/widgets/table_view.h"
#include "support/app_harness.h"

namespace qv::app::testing {

using nlohmann::json;

struct UserGridFixture {
  test::AppHarness h;
  Frame& frame = h.frame();

  UserGridFixture() {
    h.signIn(7, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore({.userFileOnDisk = true}));
    QFile theme(QString(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json");
    EXPECT_TRUE(theme.open(QIODevice::ReadOnly));
    frame.look.globalTheme = json::parse(theme.readAll().toStdString());
    registerScreen<UserListScene>(frame);
    for (const char* s : {"mainScene", "viewProfile"}) h.addScreen(s);
    sceneOpen(frame, kMainScene);
    h.advance(300);
  }

  // A userData record as the service sends it.
  static json user(int64_t id, const std::string& name, int age = 30, int sex = 1, int online = 1,
                   int idle = 0, int64_t lastActivity = 0, const std::string& image = "0") {
    return {{"userid", id},
            {"username", name},
            {"age", age},
            {"sex", sex},
            {"location", "Here"},
            {"joinDate", "2020"},
            {"profileMessage", ""},
            {"onlinestatus", online},
            {"isIdle", idle},
            {"lastonline", 0},
            {"lastActivity", lastActivity},
            {"currentroom", "General Chat"},
            {"profileimageid", image},
            {"friendStatus", 0},
            {"ignoreStatus", 0},
            {"uploadCount", 0}};
  }

  static json ids(const std::vector<int64_t>& list) {
    json rows = json::array();
    for (int64_t id : list) rows.push_back({{"userid", id}});
    return rows;
  }

  // Writes the users and the room's and the friends' lists.
  void seed(const json& users, const std::vector<int64_t>& room, const std::vector<int64_t>& friends = {}) {
    json list = json::array();
    list.push_back({{"databaseName", "userData"}, {"databaseData", users}});
    list.push_back({{"databaseName", "chatroomUserList"}, {"databaseData", json(room)}});
    if (!friends.empty()) list.push_back({{"databaseName", "friendsList"}, {"databaseData", ids(friends)}});
    ASSERT_TRUE(writeDatabase(frame, list));
  }

  // Runs statements on the memory store (a value made absent, a table dropped).
  void exec(const std::string& sql) { ASSERT_TRUE(frame.store.globalDB->exec(sql)); }

  // The search's result table with `list` in order.
  void searchResults(const std::vector<int64_t>& list) {
    LocalDatabase& db = *frame.store.globalDB;
    ASSERT_TRUE(
        db.exec("CREATE TABLE IF NOT EXISTS searchResults (id INTEGER PRIMARY KEY, userid);"
                "DELETE FROM searchResults;"));
    auto insert = db.prepare("INSERT INTO searchResults (userid) VALUES (?1)").value();
    for (int64_t id : list) ASSERT_TRUE(insert.execute({SqlValue(id)}));
  }

  // Opens the grid from the main screen (leaving a showing grid for the main screen first).
  UserListScene& open(const std::string& mode) {
    if (h.currentScreen() == kUserListScene) {
      sceneOpen(frame, kMainScene);
      h.advance(300);
    }
    sceneOpen(frame, kUserListScene, UserListParams{mode});
    h.advance(300);
    return grid();
  }
  UserListScene& grid() { return *dynamic_cast<UserListScene*>(h.scenes().find(kUserListScene)); }
  bool loaded() { return h.scenes().find(kUserListScene) != nullptr; }

  std::vector<int64_t> shownIds() {
    std::vector<int64_t> out;
    for (const UserTile& t : grid().tiles()) out.push_back(t.userid);
    return out;
  }

  // The middle of tile `i`'s picture, on the stage.
  Point tile(int i) {
    TableView& g = grid().grid();
    const TileGeometry& geo = grid().geometry();
    int row = i / userListImagesPerRow, k = i % userListImagesPerRow;
    return g.localToContent({geo.left(k) + geo.side / 2, g.contentOffset() + g.rowTop(row) + geo.side / 3});
  }
  void tap(Point p) {
    h.app().touch(1, TouchPhase::Began, p.x, p.y);
    h.app().touch(1, TouchPhase::Ended, p.x, p.y);
  }
  // Taps a named object of the grid's view (the panel's buttons, the header's right button).
  bool tapOn(const std::string& name) {
    DisplayObject* o = findByName(grid().view(), name);
    if (!o) return false;
    Bounds b = o->contentBounds();
    tap({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
    return true;
  }
};

}  // namespace qv::app::testing
