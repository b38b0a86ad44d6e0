// The conversation's rows and header: what a tap on each part of each row does, a friend
// request's answers from both sides (sent, shown, stored in both databases, redrawn), the header
// for the partner and its dot's tints.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "app/frame/navigation.h"
#include "app/frame/report_dialog.h"
#include "app/messaging/thread_header.h"
#include "app/messaging/thread_row_render.h"
#include "platform/native/alert.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

// Scrolls to a row, taps one of its named parts and checks the screen, the dialog, the callback,
// the request or the stored rows that follow. rowOf finds the index of a message, part scrolls
// that row to the top and looks up the named object, and tapPart, text and visible all go through
// part. A test therefore stores messages, opens the conversation, and only then asks for rows. The
// friend request cases also check the answer in both databases and after a new load, and the last
// cases cover the header and the back key.
class ThreadRowsTest : public ThreadTest {
 protected:
  ThreadRowsTest() {
    // The picture is 50 points high, the same height the ad tests return from their displayAd
    // hook.
    QImage ad(320, 50, QImage::Format_RGB32);
    ad.fill(Qt::blue);
    EXPECT_TRUE(ad.save(QString::fromStdString(h.cachesPath("ad1.png"))));
  }
  // The row of the message `serverid`.
  int rowOf(int64_t serverid) {
    const auto& rows = scene().threadRows();
    // The kind is compared as well as the serverid, so a spacer or an ad row can never be taken
    // for the message.
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].serverid == serverid && rows[i].kind == ThreadRowKind::Message) return static_cast<int>(i);
    // Marks the test as failed without stopping it, so the caller goes on with -1.
    ADD_FAILURE() << "no row " << serverid;
    return -1;
  }
  // The part `name` of row `index`, the row scrolled to the list's top first.
  DisplayObject* part(int index, const char* name) {
    TableView& list = scene().threadList();
    // The offset is the negative of the row's top, so a row that starts at 240 is brought up by
    // -240.
    list.setContentOffset(-list.rowTop(index));
    h.settle();
    // The row's group is asked for after settling, when the scrolled rows have been drawn. A row
    // without a group gives null, not a crash.
    GroupPtr row = list.rowGroup(index);
    return row ? findByName(*row, name) : nullptr;
  }
  // Taps the middle of the part (of a point `dx` in from its left when given).
  void tapPart(int index, const char* name, float dx = -1) {
    DisplayObject* p = part(index, name);
    // This leaves only the helper, not the test that called it; the checks after the call still
    // run.
    ASSERT_NE(p, nullptr) << name;
    Bounds b = p->contentBounds();
    // A negative dx stands for the middle. For a part from x 60 to 200 that is 130, while a dx of
    // 10 would tap at 70.
    h.app().tap(dx < 0 ? (b.xMin + b.xMax) / 2 : b.xMin + dx, (b.yMin + b.yMax) / 2);
    h.settle();
  }
  std::string text(int index, const char* name) {
    auto* t = dynamic_cast<Text*>(part(index, name));
    // A hidden text counts as empty, so a status text that exists but is not shown compares equal
    // to no status.
    return t && t->isVisible() ? t->text() : "";
  }
  bool visible(int index, const char* name) {
    DisplayObject* p = part(index, name);
    return p && p->isVisible();
  }
};

TEST_F(ThreadRowsTest, EachPartOfEachRowDoesWhatItsTapIsFor) {
  poll(json::array({privateMessage(10, kAlice, "hello"), privateMessage(11, kAlice, "p1", 1),
                    privateMessage(12, kAlice, "p2", 1, 1), privateMessage(13, kAlice, "c1", 3, 0, 12),
                    privateMessage(14, kAlice, "v1", 4, 0, 4), privateMessage(15, kAlice, "mine", 0, 1),
                    privateMessage(16, kAlice, "v2", 4, 1, 4)}));
  open();
  std::vector<std::string> seen;
  MessageThreadSeams& s = scene().seams();
  s.playAudioRow = [&](int row) { seen.push_back("play audio " + std::to_string(row)); };
  s.playVideoRow = [&](int row) { seen.push_back("play video " + std::to_string(row)); };
  s.adClick = [&](const std::string& screen) { seen.push_back("ad " + screen); };

  struct Case {
    int64_t serverid;
    const char* part;
    const char* screen;  // the screen opened, or null
    json params;
    const char* seam;  // the seam called, or null
    const char* reportedBy = nullptr;
  } cases[] = {
      {10, kThreadBubble, nullptr, nullptr, nullptr},
      {10, kThreadThumbnail, "viewProfile", {{"openedUserID", kAlice}, {"fromThread", 1}}, nullptr},
      {15, kThreadThumbnail, "viewProfile", {{"openedUserID", kSelf}, {"fromThread", 1}}, nullptr},
      {11, "picture", "fullScreenImage", {{"imageid", "p1"}, {"ownerUsername", "alice"}}, nullptr},
      {12, "picture", "fullScreenImage", {{"imageid", "p2"}, {"ownerUsername", "tester"}}, nullptr},
      {11, kThreadReportButton, nullptr, nullptr, nullptr, "alice"},
      // The report names the owner the viewer shows: the sender, the user on own media.
      {12, kThreadReportButton, nullptr, nullptr, nullptr, "tester"},
      {14, kThreadReportButton, nullptr, nullptr, nullptr, "alice"},
      {16, kThreadReportButton, nullptr, nullptr, nullptr, "tester"},
      {13, kThreadBubble, nullptr, nullptr, "play audio"},
      {14, "picture", nullptr, nullptr, "play video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.serverid) + " " + c.part);
    seen.clear();
    f.reportDialog.reset();
    const int row = rowOf(c.serverid);
    tapPart(row, c.part);
    if (c.screen) {
      h.advance(250);
      EXPECT_EQ(h.currentScreen(), c.screen);
      EXPECT_EQ(h.screen(c.screen).enterParams, c.params);
      open();
    } else {
      EXPECT_EQ(h.currentScreen(), "messageThread");
    }
    if (c.seam) {
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0], std::string(c.seam) + " " + std::to_string(row));
    } else {
      EXPECT_TRUE(seen.empty());
    }
    if (c.reportedBy) {
      ASSERT_NE(f.reportDialog, nullptr);
      EXPECT_EQ(f.reportDialog->mode(), 0);
      EXPECT_EQ(f.reportDialog->username(), c.reportedBy);
    } else {
      EXPECT_EQ(f.reportDialog, nullptr);
    }
    EXPECT_FALSE(scene().touchMarks().thumbnail || scene().touchMarks().bubble) << "marks cleared";
  }
  // The free space beside a bubble, and a scroll over the rows: nothing.
  seen.clear();
  tapPart(rowOf(13), kThreadBubble, -1);
  seen.clear();
  const int row = rowOf(10);
  part(row, kThreadBubble);
  h.app().tap(f.look.screen.right / 2 + 60, scene().threadList().rowTop(row) + f.look.contentTop + 20);
  h.app().drag({160, 300}, {160, 200});
  h.settle();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(h.currentScreen(), "messageThread");
}

// Words of ordinary length, `n` characters in all.
std::string words(size_t n) {
  std::string out;
  for (size_t i = 0; out.size() < n; ++i) out += (i % 7 == 0 ? "conversation " : "and ");
  out.resize(n);
  return out;
}

TEST_F(ThreadRowsTest, ATextBubbleHoldsItsWholeTextTopLineFirstAtEveryLength) {
  struct Case {
    int64_t serverid;
    std::string text;
  };
  const std::vector<Case> cases = {{10, "k"},
                                   {11, words(3000)},
                                   {12, words(10000)},
                                   {13, std::string(3000, 'w')},
                                   {14, std::string(10000, 'w')},
                                   {15, words(3000)}};
  json messages = json::array();
  for (const Case& c : cases) messages.push_back(privateMessage(c.serverid, kAlice, c.text, 0, c.serverid == 15));
  poll(messages);
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.serverid) + ": " + std::to_string(c.text.size()) + " characters");
    const int row = rowOf(c.serverid);
    DisplayObject* bubble = part(row, kThreadBubble);
    auto* text = dynamic_cast<Text*>(part(row, "messageText"));
    ASSERT_TRUE(bubble && text);
    EXPECT_EQ(text->text(), c.text);
    const Bounds b = bubble->contentBounds(), t = text->contentBounds();
    EXPECT_GE(t.yMin, b.yMin) << "the first line is inside the bubble's top";
    EXPECT_LE(t.yMin, b.yMin + 9) << "the first line starts at the bubble's top";
    EXPECT_LE(t.yMax, b.yMax) << "the last line is inside the bubble's bottom";
    EXPECT_GE(t.yMax, b.yMax - 9) << "no empty space under the last line";
    EXPECT_GE(t.xMin, b.xMin);
    EXPECT_LE(t.xMax, b.xMax);
    const float top = scene().threadList().rowGroup(row)->contentBounds().yMin;
    EXPECT_GE(b.yMin, top) << "the bubble stays in its row";
  }
}

TEST_F(ThreadRowsTest, AnAdRowOpensItsPage) {
  std::vector<std::string> seen;
  f.hooks.displayAd = [] { return DisplayAdResult{1, "ad1.png", 50}; };
  // The hook and this setting come before open because the ad row joins the list during the load.
  f.ads.privateMessagesShowAdAfter = 1;
  open();
  scene().seams().adClick = [&](const std::string& screen) { seen.push_back(screen); };
  const auto& rows = scene().threadRows();
  // Stops here if no ad row was added; the index used below would otherwise belong to some other
  // row.
  ASSERT_EQ(rows.back().kind, ThreadRowKind::Ad);
  tapPart(static_cast<int>(rows.size() - 1), "adImage");
  EXPECT_EQ(seen, std::vector<std::string>{"messageThread"});
}

TEST_F(ThreadRowsTest, AnAdRowTapReachesTheFramesAdClick) {
  std::vector<std::string> seen;
  f.hooks.displayAd = [] { return DisplayAdResult{1, "ad1.png", 50}; };
  f.ads.privateMessagesShowAdAfter = 1;
  open();
  // Set after open and with the scene's own seam left as it is, so the tap must look up the
  // frame's hook when it happens.
  f.hooks.adClick = [&](const std::string& screen) { seen.push_back(screen); };
  const auto& rows = scene().threadRows();
  ASSERT_EQ(rows.back().kind, ThreadRowKind::Ad);
  tapPart(static_cast<int>(rows.size() - 1), "adImage");
  EXPECT_EQ(seen, std::vector<std::string>{"messageThread"});
}

TEST_F(ThreadRowsTest, FriendRequestsAreAnsweredOnBothSidesStoredAndRedrawn) {
  struct Case {
    int userIsSender;
    const char* button;
    const char* subaction;
    const char* stored;
    const char* shown;
    const char* redrawn;
  } cases[] = {
      {0, kThreadAcceptButton, "addFriend", "1", "Request Accepted", "Friend Request Accepted"},
      {0, kThreadDeclineButton, "removeFriend", "2", "Request Declined", "Friend Request Declined"},
      {1, kThreadCancelButton, "removeFriend", "1", "Request Cancelled", "Request Cancelled"},
  };
  int64_t serverid = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ++serverid;
    poll(json::array({privateMessage(serverid, kBob, "Friend Request", 2, c.userIsSender)}));
    file({privateMessage(serverid, kBob, "Friend Request", 2, c.userIsSender)});
    open(kAlice, "alice");
    open(kBob, "bob");
    const int row = rowOf(serverid);
    EXPECT_EQ(text(row, kThreadStatusText), "");
    for (const char* b : {kThreadAcceptButton, kThreadDeclineButton, kThreadCancelButton})
      EXPECT_EQ(visible(row, b), c.userIsSender == (std::string(b) == kThreadCancelButton ? 1 : 0)) << b;

    tapPart(row, c.button);
    json sent = h.requestJson(h.findRequest(c.subaction));
    EXPECT_EQ(sent["friendUser"], kBob);
    EXPECT_EQ(text(row, kThreadStatusText), c.shown);
    EXPECT_FALSE(visible(row, c.button));
    EXPECT_EQ(scene().threadRows()[static_cast<size_t>(row)].message, c.stored);
    const std::string where = "serverid = " + std::to_string(serverid) + " AND message = '" + c.stored + "'";
    EXPECT_EQ(count(*f.store.globalDB, where), 1);
    EXPECT_EQ(count(*f.store.globalFileDB, where), 1);

    // Redrawn, and loaded again: the stored texts.
    scene().threadList().reloadData();
    EXPECT_EQ(text(row, kThreadStatusText), c.redrawn);
    open(kAlice, "alice");
    open(kBob, "bob");
    EXPECT_EQ(text(rowOf(serverid), kThreadStatusText), c.redrawn);
    EXPECT_FALSE(visible(rowOf(serverid), c.button));
  }
}

TEST_F(ThreadRowsTest, ARefusedAnswerShowsErrorAndKeepsTheText) {
  poll(json::array({privateMessage(200, kBob, "Friend Request", 2)}));
  open(kBob, "bob");
  const int row = rowOf(200);
  tapPart(row, kThreadAcceptButton);
  // The refusal comes after the tap has already changed the row and the database.
  h.reply(h.findRequest("addFriend"), {{"status", 0}, {"datatype", "addFriend"}, {"failureReason", "Gone."}});
  ASSERT_NE(h.native().topAlert(), nullptr);
  EXPECT_EQ(h.native().topAlert()->title(), "Error");
  EXPECT_EQ(h.native().topAlert()->message(), "Gone.");
  EXPECT_EQ(text(row, kThreadStatusText), "Request Accepted");
  // The alert is the only effect of the refusal: the stored answer is not turned back.
  EXPECT_EQ(count(*f.store.globalDB, "serverid = 200 AND message = '1'"), 1);
}

TEST_F(ThreadRowsTest, TheHeaderShowsThePartnerAndItsDotFollowsTheStore) {
  // Being online is decided first: idle changes the tint from green to blue only while online is
  // 1, and with online 0 the dot is red even though idle is 1.
  struct Case {
    int online, idle;
    Color tint;
  } cases[] = {{1, 1, rgb(101, 188, 255)}, {1, 0, rgb(100, 240, 100)}, {0, 1, rgb(255, 25, 25)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.online) + std::to_string(c.idle));
    users(json::array({threadUser(kAlice, "alice", "a1", c.online, c.idle)}));
    // Without another partner in between, the second and third cases would return to a
    // conversation that is already loaded.
    open(kBob, "bob");
    openWith(ConversationParams{kAlice, "alice", c.online, c.idle, "a1"}.write());
    Image& dot = *scene().partnerHeader().statusDot;
    EXPECT_EQ(dot.tint().color, c.tint);
    EXPECT_EQ(scene().header().titleText->text(), "alice");
    EXPECT_GT(scene().header().titleText->x(), dot.x());
  }
  // A userData change while the conversation shows recolours the dot at the next refresh.
  users(json::array({threadUser(kAlice, "alice", "a1", 1, 0)}));
  // One refresh period; no poll is simulated here, so the timer alone has to pick up the new
  // status.
  h.advance(10000);
  EXPECT_EQ(scene().statusState(), 1);
  EXPECT_EQ(scene().partnerHeader().statusDot->tint().color, rgb(100, 240, 100));
  // The right button opens the partner's profile from the conversation.
  h.app().tapOn("titlebarRightButtonBackground");
  h.advance(300);
  EXPECT_EQ(h.currentScreen(), "viewProfile");
  EXPECT_EQ(h.screen("viewProfile").enterParams, json({{"openedUserID", kAlice}, {"fromThread", 1}}));
}

}  // namespace
}  // namespace qv::app::testing

namespace qv::app::testing {
namespace {

TEST_F(ThreadTest, BackClosesTheAdvertisementViewFirstAndOtherwiseGoesBackOneScreen) {
  int adViewsClosed = 0;
  f.hooks.closeAdClickView = [&] { ++adViewsClosed; };
  // Puts a screen beneath the conversation so that going back has somewhere to lead.
  sceneOpen(f, "settings");
  h.advance(250);
  sceneOpen(f, kMessageThreadScene, ConversationParams{kAlice, "alice", 1, 0, "a1"});
  h.advance(250);
  f.ads.advertismentShowing = 1;
  // With an advertisement showing, the key is used up by closing it, and the conversation stays.
  f.screenSlots.globalBackKeyFunction();
  EXPECT_EQ(adViewsClosed, 1);
  EXPECT_EQ(h.currentScreen(), "messageThread");
  // The hook here only counts its calls, so the test clears the flag itself before the second
  // press.
  f.ads.advertismentShowing = 0;
  f.screenSlots.globalBackKeyFunction();
  h.advance(250);
  EXPECT_EQ(h.currentScreen(), "settings");
  EXPECT_FALSE(f.screenSlots.globalBackKeyFunction.isSet()) << "cleared at exit";
}

}  // namespace
}  // namespace qv::app::testing
