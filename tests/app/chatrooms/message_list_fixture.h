#pragma once
// The chat room message list's units on a signed-in frame with the scripted service: a table view placed
// as the main screen places it, the screen's row list, and the ChatroomMessageList plugged into it.
// Rows are appended as the screen appends them; helpers touch a row's avatar, strip or middle.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/chatrooms/chatroom_message_list.h"
#include "app/chatrooms/chatroom_row.h"
#include "app/frame/frame.h"
#include "app/frame/list_padding.h"
#include "support/app_harness.h"

namespace qv::app::testing {

struct MessageListFixture {
  test::AppHarness h;
  Frame& frame = h.frame();
  std::vector<ChatroomRow> rows;
  GroupPtr content = Group::make();
  std::shared_ptr<TableView> table;
  std::unique_ptr<ChatroomMessageList> list;
  MainSceneSeams seams;
  std::vector<std::string> played;  // "playAudio 2", "adClick mainScene", ...

  static constexpr int64_t kSelf = 7;

  explicit MessageListFixture(const nlohmann::json& theme = nullptr) {
    h.signIn(kSelf, "secret-token", "tester", "0");
    frame.look.globalTheme = theme;
    for (const char* s : {"viewProfile", "messageThread", "fullScreenImage"}) h.addScreen(s);
    TableViewOptions t;
    t.left = frame.look.screen.left;
    t.top = frame.look.contentTop + 1;
    t.width = frame.look.screen.right - frame.look.screen.left;
    t.height = frame.look.screen.bottom - frame.look.contentTop - 40;
    t.hideBackground = true;
    t.hideScrollBar = true;
    withHalfHeightPadding(t);
    t.onRowRender = [this](const TableRowRenderEvent& e) { seams.renderChatroomRow(e); };
    t.onRowTouch = [this](const TableRowTouchEvent& e) { seams.chatroomRowTouch(e); };
    t.listener = [this](const TableTouchEvent& e) { seams.messageListTouch(e); };
    table = TableView::make(h.app().loop(), t);
    content->insert(table);
    h.app().stage().scenesLayer()->insert(content);
    list = std::make_unique<ChatroomMessageList>(frame, rows, table, *content);
    list->wire(seams);
    ChatroomRowSeams& s = list->rowContext().seams;
    auto note = [this](const char* what) {
      return [this, what](int row) { played.push_back(what + (" " + std::to_string(row))); };
    };
    s.playAudioRow = note("playAudio");
    s.stopAudioRow = note("stopAudio");
    s.playVideoRow = note("playVideo");
    s.resetVideoRow = note("resetVideo");
    s.adClick = [this](const std::string& scene) { played.push_back("adClick " + scene); };
  }

  // A message row of another user (`userid` 40, "alice") unless told otherwise.
  static ChatroomRow message(int type, std::string text, int64_t userid = 40,
                             std::string username = "alice") {
    ChatroomRow r;
    r.messagetype = type;
    r.message = std::move(text);
    r.userid = userid;
    r.username = std::move(username);
    r.profileimageid = "0";
    r.onlineStatus = 1;
    r.isIdle = 1;
    return r;
  }

  // Appends as the screen does: the entry, then a list row of its height in the rows' colours.
  int add(ChatroomRow r, Frame* measure = nullptr) {
    if (measure) r.rowHeight = chatroomMessageRowHeight(*measure, r.messagetype, r.message);
    TableRowOptions o = messageListRow(r.rowHeight);
    rows.push_back(std::move(r));
    table->insertRow(std::move(o));
    return static_cast<int>(rows.size()) - 1;
  }

  GroupPtr drawn(int row) const { return table->rowGroup(row); }
  // A point of a row in stage coordinates: x in the row, y from the row's top.
  Point at(int row, float x, float y) const {
    return table->localToContent({x, table->contentOffset() + table->rowTop(row) + y});
  }
  Point avatar(int row) const { return at(row, 24, 22); }
  Point strip(int row) const { return at(row, frame.look.screen.right - 10, 22); }
  Point middle(int row) const { return at(row, 150, 22); }

  void tap(Point p) {
    h.app().touch(1, TouchPhase::Began, p.x, p.y);
    h.app().touch(1, TouchPhase::Ended, p.x, p.y);
    h.advance(1000);
  }
  // Held past the press delay: "press", then "release".
  void hold(Point p) {
    h.app().touch(1, TouchPhase::Began, p.x, p.y);
    h.advance(300);
    h.app().touch(1, TouchPhase::Ended, p.x, p.y);
    h.advance(1000);
  }
  // The screen opened since the start and its parameters, or "" when none opened.
  std::string opened() { return h.currentScreen(); }
  nlohmann::json openedParams() { return h.screen(opened()).enterParams; }
};

}  // namespace qv::app::testing
