// The live chat preview behind the sign-in screen on the manual clock: the first poll and what its
// answer starts, the scroll queue's steps and jump, later full answers, duplicates from slow
// replies, the time-out, the reply after exit, and the rows' texts and heights.
#include "app/signin/chat_preview.h"

#include <gtest/gtest.h>

#include "app/chatrooms/chat_row_parts.h"
#include "signin_fixture.h"

namespace qv::app::test {
namespace {

// The constructor opens the sign-in screen, so the first poll is already waiting when a test body
// starts. Time moves only through h.advance, and each poll is answered by hand.
struct ChatPreviewTest : SignInTest {
  ChatPreviewTest() { openLogin(); }
  ChatPreview& preview() { return *scene().chatPreview(); }

  // The chatPoll requests still waiting, oldest first.
  std::vector<int> polls() {
    // The action sits inside the encoded body, so each waiting request has to be decoded to tell
    // polls from other traffic. The results are request indexes, fit for reply and fail.
    std::vector<int> out;
    for (int i : h.http().pending()) {
      auto d = qv::test::AppHarness::decodeEnvelope(h.http().request(i).body);
      if (d && d->value("action", "") == "chatPoll") out.push_back(i);
    }
    return out;
  }
  // Counts the polls ever sent, whether answered, failed or cancelled, so it never falls, while
  // polls() shrinks as requests are settled.
  int pollCount() {
    int n = 0;
    for (int i = 0; i < h.http().count(); ++i) {
      auto d = qv::test::AppHarness::decodeEnvelope(h.http().request(i).body);
      if (d && d->value("action", "") == "chatPoll") ++n;
    }
    return n;
  }
  static json message(int64_t id, const std::string& text = "hi", const std::string& type = "0") {
    return {{"serverid", id},      {"userid", 40},    {"username", "alice"},    {"profileimageid", "0"},
            {"messagetype", type}, {"message", text}, {"timestamp", 1700000000}};
  }
  // Ids run from `from` to from + n - 1: messages(5, 10) holds 5 to 14.
  static json messages(int64_t from, int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back(message(from + i, "message " + std::to_string(from + i)));
    return list;
  }
  // With firstPoll 1 the list is a full answer that replaces the rows; with 0 it is added to them.
  void answer(int request, const json& list, int firstPoll) {
    ASSERT_TRUE(
        h.reply(request,
                {{"status", 1}, {"datatype", "chatroomPoll"}, {"firstPoll", firstPoll}, {"messages", list}}));
  }
  // Answers the first poll and lets the 10 ms jump start the timer.
  void firstAnswer(const json& list) {
    // Needs the opening poll to be the only one waiting. On return the timer has started and its
    // own first poll is already out.
    ASSERT_EQ(polls().size(), 1u);
    answer(polls()[0], list, 1);
    h.advance(10);
  }
};

TEST_F(ChatPreviewTest, TheFirstPollGoesWithoutCredentialsAndAnEmptyFullAnswerStartsTheTimer) {
  ASSERT_EQ(polls().size(), 1u);
  const HttpRequest& r = h.http().request(polls()[0]);
  EXPECT_NE(r.url.find("/api/api103_loginScreen.php"), std::string::npos) << r.url;
  auto body = qv::test::AppHarness::decodeEnvelope(r.body).value();
  EXPECT_EQ(body["lastchatid"], 0);
  EXPECT_FALSE(body.contains("userid"));
  EXPECT_FALSE(body.contains("token"));
  EXPECT_FALSE(preview().list().isVisible());
  EXPECT_FALSE(preview().polling());
  h.advance(5000);
  EXPECT_EQ(pollCount(), 1) << "no timer before the first full answer";

  firstAnswer(json::array());
  EXPECT_TRUE(preview().list().isVisible());
  EXPECT_TRUE(preview().polling());
  EXPECT_EQ(pollCount(), 2) << "the timer polls at once";
  // The timer's period is 2000 ms: one poll from opening, one at the timer's start and one now
  // make three.
  h.advance(2000);
  EXPECT_EQ(pollCount(), 3);
}

TEST_F(ChatPreviewTest, AFailedFirstPollSendsNoMore) {
  ASSERT_TRUE(h.http().fail(polls()[0]));
  // Five timer periods pass without a second poll, so a failure neither retries nor starts the
  // timer.
  h.advance(10000);
  EXPECT_EQ(pollCount(), 1);
  EXPECT_FALSE(preview().list().isVisible());
}

TEST_F(ChatPreviewTest, NewRowsAreStepped150msApartOrPassedByOne700msJump) {
  firstAnswer(messages(1, 3));
  ASSERT_EQ(preview().rows().size(), 3u);
  EXPECT_EQ(preview().lastchatid(), 3);
  AutoScrollQueue& queue = preview().scrollQueue();

  // One new message: one 150 ms scroll.
  answer(polls().back(), messages(4, 1), 0);
  // The queue counts as running through the 150 ms scroll and the 500 ms pause after it, so it is
  // idle only from 650 ms on.
  EXPECT_TRUE(queue.isRunning());
  h.advance(150);
  EXPECT_FLOAT_EQ(preview().list().contentOffset(), queue.endTarget());
  h.advance(500);
  EXPECT_FALSE(queue.isRunning());

  // Ten in one reply: the first in 150 ms, then after the 500 ms pause one 700 ms jump for nine.
  h.advance(2000);
  answer(polls().back(), messages(5, 10), 0);
  // The first of the ten is being scrolled to already, which leaves nine waiting for the jump.
  EXPECT_EQ(queue.waitingCount(), 9);
  h.advance(150 + 500);
  EXPECT_TRUE(queue.isRunning());
  h.advance(700);
  EXPECT_FALSE(queue.isRunning());
  EXPECT_EQ(queue.pendingCount(), 0u);
  EXPECT_FLOAT_EQ(preview().list().contentOffset(), queue.endTarget());
  // 3 rows from the full answer, 1 from the single message and 10 from the last reply.
  EXPECT_EQ(preview().rows().size(), 14u);
}

TEST_F(ChatPreviewTest, ALaterFullAnswerReplacesTheListAndSlowRepliesAddNoDuplicates) {
  firstAnswer(messages(1, 5));
  // Two polls out with the same cursor; the second answers first.
  h.advance(2000);
  // One poll left at the timer's start and one 2000 ms later, both before any new row, so both ask
  // from id 5 and their answers overlap.
  std::vector<int> out = polls();
  ASSERT_EQ(out.size(), 2u);
  answer(out[1], messages(6, 2), 0);
  // Rows 6 and 7 are there already and the entry with serverid "x" is dropped, so only 8 is added:
  // 5 + 2 + 1 = 8 rows.
  answer(out[0], json::array({message(6), message(7), message(8), json{{"serverid", "x"}}}), 0);
  EXPECT_EQ(preview().rows().size(), 8u);
  EXPECT_EQ(preview().lastchatid(), 8);

  h.advance(2000);
  answer(polls().back(), messages(100, 3), 1);
  EXPECT_EQ(preview().rows().size(), 3u);
  EXPECT_EQ(preview().lastchatid(), 102);
  // Taken before the restart, so the next two checks count exactly: one poll at the restart and
  // one a period later. A surviving old timer would add polls of its own.
  const int before = pollCount();
  h.advance(10);
  EXPECT_EQ(pollCount(), before + 1) << "the timer starts anew, polling at once";
  h.advance(2000);
  EXPECT_EQ(pollCount(), before + 2) << "one timer";
}

TEST_F(ChatPreviewTest, ATimersPollGivesUpAfterTenSecondsAndExitEndsEverything) {
  firstAnswer(json::array());
  EXPECT_EQ(preview().pollsInFlight(), 1);
  const int oldest = polls().front();
  h.advance(9999);
  // Polls went out at 0, 2000, 4000, 6000 and 8000 ms after the timer's start, and none has been
  // answered. At 10000 ms the sixth leaves as the first is given up, which keeps the number at 5.
  EXPECT_EQ(preview().pollsInFlight(), 5);
  h.advance(1);
  EXPECT_EQ(preview().pollsInFlight(), 5) << "the oldest timed out as another went out";
  EXPECT_TRUE(h.http().isCancelled(oldest));

  // A full answer in flight while the screen is left: nothing restarts behind the next screen.
  ChatPreview* p = &preview();
  // The indexes are saved before leaving, because polls() lists only requests still waiting and
  // would come back empty afterwards.
  std::vector<int> out = polls();
  sceneOpen(h.frame(), "mainScene", nullptr, {.instant = true});
  h.settle();
  EXPECT_FALSE(p->polling());
  EXPECT_EQ(p->pollsInFlight(), 0);
  for (int i : out) EXPECT_FALSE(h.http().isPending(i));
  const int sent = pollCount();
  h.advance(10000);
  EXPECT_EQ(pollCount(), sent);
}

// Left for a screen with history (the debug settings) and back: before the first answer or while
// the timer runs, the preview polls again on return and its full answer starts the timer.
TEST_F(ChatPreviewTest, BackToTheScreenPollsAgain) {
  h.addScreen("debugSettings");
  sceneOpenSilent(h.frame(), "login");  // as the settings' Logout opens it
  for (const char* left : {"before the first answer", "while the timer runs"}) {
    SCOPED_TRACE(left);
    sceneOpen(h.frame(), "debugSettings", nullptr, {.instant = true});
    h.settle();
    ASSERT_TRUE(polls().empty());
    ASSERT_FALSE(preview().polling());
    for (int twice = 0; twice < 2; ++twice) {
      sceneBack(h.frame());
      h.advance(1000);  // the slide back
      ASSERT_EQ(h.currentScreen(), "login");
      ASSERT_EQ(polls().size(), 1u) << "one poll, however often the screen shows";
      if (twice == 0) sceneOpen(h.frame(), "debugSettings", nullptr, {.instant = true}), h.settle();
    }
    answer(polls()[0], json::array({message(9)}), 1);
    h.advance(10);
    EXPECT_TRUE(preview().list().isVisible());
    EXPECT_TRUE(preview().polling());
    EXPECT_EQ(preview().rows().size(), 1u);
    for (int i : polls()) h.http().fail(i);  // the timer's poll; the timer runs on
  }
}

// The length after the bar is shown as written, and only the exact text "1" takes the singular:
// "01" and "1.0" read "seconds". Without a bar no length is shown, and types other than 0 to 3
// give an empty text.
TEST(ChatPreviewRows, TextsAndHeights) {
  struct Case {
    const char* type;
    const char* message;
    const char* text;
  } cases[] = {
      {"2", "aud|1", "Audio Message (1 second)"},
      {"2", "aud|01", "Audio Message (01 seconds)"},
      {"3", "vid|1.0", "Video Message (1.0 seconds)"},
      {"3", "vid|12", "Video Message (12 seconds)"},
      {"2", "aud", "Audio Message"},
      {"3", "vid", "Video Message"},
      {"1", "pic", "Picture Message"},
      {"0", "Short", "Short"},
      {"9", "x", ""},
      {"4", "x", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(previewRowText(c.type, c.message), c.text) << c.type << " " << c.message;

  qv::test::AppHarness h;
  EXPECT_EQ(previewRowHeight(h.frame(), "0", "Short"), 45);
  // The 400 letters make no difference for this type, because its text is empty and the row keeps
  // the 45 minimum; the same letters as type "0" wrap and grow the row.
  EXPECT_EQ(previewRowHeight(h.frame(), "9", std::string(400, 'w')), 45);
  EXPECT_GT(previewRowHeight(h.frame(), "0", std::string(400, 'w')), 100);
}

TEST_F(ChatPreviewTest, RowsAreDrawnWithTheChatRoomsPartsAndNothingReacts) {
  firstAnswer(json::array(
      {message(1, "hello"), message(2, "aud|3", "2"), message(3, "vid|1", "3"), message(4, "x", "5")}));
  TableView& list = preview().list();
  ASSERT_NE(list.rowGroup(1), nullptr);
  // Row groups count from 0, so group 1 is the audio message with id 2. It has both icons with
  // stop hidden, while the video row below has no stop icon at all.
  DrawnRowParts audio = findDrawnRowParts(*list.rowGroup(1));
  ASSERT_NE(audio.playIcon, nullptr);
  ASSERT_NE(audio.stopIcon, nullptr);
  EXPECT_FALSE(audio.stopIcon->isVisible());
  EXPECT_EQ(audio.message->text(), "Audio Message (3 seconds)");
  EXPECT_EQ(audio.highlight->alpha(), 0);
  DrawnRowParts video = findDrawnRowParts(*list.rowGroup(2));
  EXPECT_EQ(video.stopIcon, nullptr);
  EXPECT_EQ(video.message->text(), "Video Message (1 second)");
  EXPECT_EQ(findByName(*list.rowGroup(3), kRowName) != nullptr, true) << "another type: avatar, name, icon";
  EXPECT_EQ(list.rowHeight(3), 45);
  // The dimming overlay takes every touch over the preview.
  EXPECT_NE(part("chatPreviewEntryBar"), nullptr);
}

// A client that answers every request before send() returns (HttpClient promises a later turn;
// the preview does not rely on it).
struct AnswersInsideSend final : HttpClient {
  Handle send(HttpRequest, CompletionFn done, ProgressFn) override {
    HttpResponse r;
    r.status = 200;
    r.body = json{{"status", 1}, {"datatype", "chatroomPoll"}, {"firstPoll", 1}, {"messages", json::array()}}
                 .dump();
    done(r);
    return {};
  }
};

TEST(ChatPreviewAnsweredAtOnce, APollAnsweredInsideTheSendLeavesNothingInFlight) {
  AnswersInsideSend client;
  qv::test::AppHarness h(client, qv::test::AppHarness::kService);
  std::vector<std::string> console;
  h.platform().console = [&console](const std::string& line) { console.push_back(line); };
  GroupPtr layer = Group::make();
  ChatPreview preview(h.frame(), *layer);
  preview.startLoginChatPoll();
  EXPECT_EQ(preview.pollsInFlight(), 0);
  // The timer's polls are answered the same way; none of them times out later.
  h.advance(kPreviewPollTimeoutMs + 2 * kPreviewPollMs);
  EXPECT_EQ(preview.pollsInFlight(), 0);
  EXPECT_TRUE(console.empty()) << console.front();
}

}  // namespace
}  // namespace qv::app::test
