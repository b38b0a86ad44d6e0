#pragma once
// The inbox on the app harness: signed in, both databases open, the launch completed, the
// conversation and profile screens standing in as recording screens. Helpers seed partners and
// conversations into the store and find a row's parts on screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/messaging/inbox_row_render.h"
#include "app/messaging/inbox_scene.h"
#include "platform/store/database.h"
#include "support/app_harness.h"
#include "support/query_rows.h"

namespace qv::app::testing {

struct InboxFixture {
  test::AppHarness h;
  Frame& frame = h.frame();
  int64_t now = 0;

  InboxFixture() {
    h.signIn(7, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore({.userFileOnDisk = true, .launched = true}));
    registerScreen<InboxScene>(frame);
    for (const char* s : {kMessageThreadScene, kViewProfileScene, kChatroomListScene}) h.addScreen(s);
    now = frame.platform.loop.clock().wallSeconds();
  }

  InboxScene& screen() { return *dynamic_cast<InboxScene*>(h.scenes().find(kMessagingInboxScene)); }

  void exec(LocalDatabase& db, const std::string& sql) { ASSERT_TRUE(db.exec(sql)) << sql; }
  void memory(const std::string& sql) { exec(*frame.store.globalDB, sql); }
  nlohmann::json query(LocalDatabase& db, const std::string& sql) { return test::queryRows(db, sql); }
  int64_t count(LocalDatabase& db, const std::string& sql) { return query(db, sql)[0]["n"].get<int64_t>(); }

  void user(int64_t id, const std::string& name, int online = 1, int idle = 0,
            const std::string& image = "0") {
    memory(
        "INSERT OR REPLACE INTO userData (userid, username, onlinestatus, isIdle, profileimageid) VALUES (" +
        std::to_string(id) + ", '" + name + "', " + std::to_string(online) + ", " + std::to_string(idle) +
        ", '" + image + "');");
  }
  // The partner's latest message in the memory inbox, `age` seconds old.
  void conversation(int64_t serverid, int64_t userid, const std::string& text, int readStatus = 1,
                    int type = 0, int64_t age = 30) {
    memory(
        "INSERT OR REPLACE INTO privateMessagesInbox (serverid, userid, userIsSender, message, messagetype, "
        "timestamp, readStatus) VALUES (" +
        std::to_string(serverid) + ", " + std::to_string(userid) + ", 0, '" + text + "', " +
        std::to_string(type) + ", " + std::to_string(now - age) + ", " + std::to_string(readStatus) + ");");
  }
  // `n` messages from `userid` in `db`, unread.
  void unreadMessages(LocalDatabase& db, int64_t userid, int n, int64_t firstServerid = 500) {
    for (int i = 0; i < n; ++i)
      exec(db, "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (" +
                   std::to_string(firstServerid + i) + ", " + std::to_string(userid) + ", 0);");
  }

  void open() {
    sceneOpen(frame, kMessagingInboxScene);
    h.advance(300);
  }

  TableView& list() { return *screen().shownList(); }
  GroupPtr row(int i) { return list().rowGroup(i); }
  template <class T>
  T* part(int i, const char* name) {
    GroupPtr g = row(i);
    return g ? dynamic_cast<T*>(findByName(*g, name)) : nullptr;
  }
  // A row's middle on the stage, at `x` from the screen's left (or from its right when negative).
  Point rowPoint(int i, float x) {
    const float left = frame.look.screen.left, right = frame.look.screen.right;
    const float top = frame.look.contentTop + 1 + list().contentOffset() + kInboxRowHeight * i;
    return {x >= 0 ? left + x : right + x, top + kInboxRowHeight / 2};
  }
  void tapRow(int i, float x = 150) {
    Point p = rowPoint(i, x);
    h.app().tap(p.x, p.y);
  }
  void tapThumbnail(int i) { tapRow(i, 30); }
  void tapDeleteZone(int i) { tapRow(i, -20); }
};

}  // namespace qv::app::testing
