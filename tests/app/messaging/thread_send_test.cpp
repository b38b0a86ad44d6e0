// Sending from the conversation: the request and its echo row, a picked upload, the failures the
// listener shows, and the advertisement rows the counted events bring.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>

#include "app/frame/screens/conversation_params.h"
#include "app/frame/screens/upload_manager_params.h"
#include "platform/native/alert.h"
#include "thread_fixture.h"

namespace qv::app::testing {
namespace {

// The poll runs before the thread is opened, so the conversation starts with one stored message of
// serverid 10. No answer to the send is scripted, which means the echo checked here comes from the
// send itself and not from a reply.
TEST_F(ThreadTest, ASendGoesToThePartnerAndItsEchoShowsAtOnceWithoutBeingStored) {
  poll(json::array({privateMessage(10, kAlice, "hi")}));
  open();
  const std::string text(400, 'x');  // no length limit
  scene().sendThreadMessage(text, 0);
  json sent = h.requestJson(h.findRequest("sendPrivateMessage"));
  EXPECT_EQ(sent["recipient"], kAlice);
  EXPECT_EQ(sent["message"], text);
  EXPECT_EQ(sent["messageType"], 0);
  const ThreadRow& echo = scene().threadRows().back();
  EXPECT_EQ(echo.userIsSender, 1);
  EXPECT_EQ(echo.serverid, 10) << "the newest shown serverid stays";
  EXPECT_EQ(echo.userid, kAlice);
  EXPECT_EQ(echo.timestamp, 0);
  EXPECT_EQ(scene().newestShownServerid(), 10);
  // Only the polled message is counted. An echo written to the database with its borrowed serverid
  // 10 would make this 2.
  EXPECT_EQ(count(*f.store.globalDB, "serverid > 0"), 1);
  EXPECT_EQ(scene().autoScroll().pendingCount(), 1u) << "the end is queued for the auto-scroll";
}

TEST_F(ThreadTest, APickedUploadIsSentByItsIdWithTheMatchingTypeAndNothingIsUploaded) {
  open();
  // The picker and the private message number their types differently: 1 stays 1, 2 becomes 3 and
  // 3 becomes 4. The last case gives its type as a string, so both JSON forms have to be
  // understood.
  struct Case {
    json type;
    int sent;
    int64_t duration;
  } cases[] = {{1, 1, 0}, {2, 3, 12}, {"3", 4, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.dump());
    leave("uploadsManager");
    json p = ConversationParams{kAlice, "alice", 1, 0, "a1"}.write();
    // The pick is merged into the conversation's own parameters, so the screen learns the partner
    // and the upload from one object when it is entered.
    p.update(MediaPickResult{"up1", c.type, c.duration}.write());
    openWith(p);
    json sent = h.requestJson(h.findRequest("sendPrivateMessage"));
    EXPECT_EQ(sent["message"], "up1");
    EXPECT_EQ(sent["messageType"], c.sent);
    EXPECT_EQ(scene().threadRows().back().messagetype, c.sent);
    EXPECT_EQ(scene().threadRows().back().recordingDuration, c.duration);
  }
  EXPECT_EQ(h.countRequests("uploadMedia"), 0);
  EXPECT_EQ(h.countRequests("sendPrivateMessage"), 3);
}

TEST_F(ThreadTest, FailuresShowTheirAlertAndTheEchoStays) {
  open();
  // Each answer receives the index of the request it settles. A lost send is reported with a fixed
  // text, a refusal with the service's reason, while a lost read mark stays silent.
  struct Case {
    const char* what;
    const char* subaction;
    std::function<void(int)> answer;
    const char* title;
    const char* text;  // null: no alert
  } cases[] = {
      {"send refused", "sendPrivateMessage",
       [&](int i) {
         h.reply(i, {{"status", 0}, {"datatype", "sendPrivateMessage"}, {"failureReason", "Ignored."}});
       },
       "Message Not Sent", "Ignored."},
      {"send lost", "sendPrivateMessage", [&](int i) { h.http().fail(i); }, "Message Not Sent",
       "Your message could not be sent."},
      {"send not JSON", "sendPrivateMessage", [&](int i) { h.http().respond(i, 200, "<html>"); },
       "Message Not Sent", "Your message could not be sent."},
      {"mark refused", "markThreadRead",
       [&](int i) {
         h.reply(i, {{"status", 0}, {"datatype", "markThreadRead"}, {"failureReason", "No."}});
       },
       "Error", "No."},
      {"mark lost", "markThreadRead", [&](int i) { h.http().fail(i); }, nullptr, nullptr},
      {"send done", "sendPrivateMessage",
       [&](int i) {
         h.reply(i, {{"status", 1}, {"datatype", "sendPrivateMessage"}});
       },
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (h.native().alertCount() > 0) h.app().pressKey("back");
    // The loop above has pressed Back until no alert was left, so every case counts from zero.
    const size_t alerts = 0;
    scene().sendThreadMessage(c.what, 0);
    // The mark cases answer only the read mark and leave their send pending, yet their echo must
    // be there as well.
    c.answer(h.findRequest(c.subaction));
    // The case's name is the message text, so an echo left by an earlier case cannot satisfy this.
    EXPECT_EQ(scene().threadRows().back().message, c.what);
    if (!c.text) {
      EXPECT_EQ(h.native().alertCount(), alerts);
      continue;
    }
    ASSERT_EQ(h.native().alertCount(), alerts + 1);
    EXPECT_EQ(h.native().topAlert()->title(), c.title);
    EXPECT_EQ(h.native().topAlert()->message(), c.text);
  }
}

// Replaces the ad hook with one that counts its calls in asked and offers whatever adFile names at
// that moment, so a test can change the picture between sends.
class ThreadAdTest : public ThreadTest {
 protected:
  ThreadAdTest() {
    QImage ad(320, 50, QImage::Format_RGB32);
    ad.fill(Qt::blue);
    EXPECT_TRUE(ad.save(QString::fromStdString(h.cachesPath("ad1.png"))));
    // This file exists but cannot be decoded, which is a different failure from a missing file.
    std::ofstream(h.cachesPath("broken.png")) << "not a picture";
    f.hooks.displayAd = [this] {
      ++asked;
      return DisplayAdResult{1, adFile, 50};
    };
  }
  int ads() {
    int n = 0;
    for (const ThreadRow& r : scene().threadRows()) n += r.kind == ThreadRowKind::Ad;
    return n;
  }
  std::string adFile = "ad1.png";
  int asked = 0;
};

TEST_F(ThreadAdTest, TheHundredthCountedEventAppendsAnAdAndTheCounterThenStandsAtOne) {
  open();  // opening counts 1
  EXPECT_EQ(f.ads.privateMessagesAdCounter, 1);
  // Opening made the counter 1 and these sends bring it to 99, one short of the limit.
  for (int i = 0; i < 98; ++i) scene().sendThreadMessage("m", 0);
  EXPECT_EQ(ads(), 0);
  EXPECT_EQ(asked, 0) << "not asked before the limit";
  scene().sendThreadMessage("the 100th", 0);
  ASSERT_EQ(ads(), 1);
  const ThreadRow& ad = scene().threadRows().back();
  EXPECT_EQ(ad.message, "ad1.png");
  // The height is scaled by the screen's width over the picture's 320: a screen 640 wide would
  // give a row of 100.
  EXPECT_EQ(ad.rowHeight, 50 * (f.look.screen.right - f.look.screen.left) / 320);
  EXPECT_EQ(f.ads.privateMessagesAdCounter, 1);
  // The counter restarts at 1 and not at 0, so the next ad takes 99 more sends: 98 here reach 99
  // and the one after reaches 100.
  for (int i = 0; i < 98; ++i) scene().sendThreadMessage("m", 0);
  EXPECT_EQ(ads(), 1);
  scene().sendThreadMessage("99 later", 0);
  EXPECT_EQ(ads(), 2);

  // With a limit of 1 an ad still comes at most once per check.
  f.ads.privateMessagesShowAdAfter = 1;
  // The counter's restart value of 1 already meets this limit, so a check repeated until the
  // counter fell below it would never end.
  scene().sendThreadMessage("one", 0);
  EXPECT_EQ(ads(), 3);
  EXPECT_EQ(scene().threadRows().end()[-2].message, "one");
}

TEST_F(ThreadAdTest, AnAdWhosePictureIsNotUsableAddsNoRowAndTheCounterGoesOn) {
  f.ads.privateMessagesShowAdAfter = 2;
  for (const char* file : {"broken.png", "missing.png", "../ad1.png", ""}) {
    SCOPED_TRACE(file);
    adFile = file;
    f.ads.privateMessagesAdCounter = 0;
    open(kAlice, "alice", {{"openedUserID", kAlice}});
    scene().sendThreadMessage("m", 0);
    scene().sendThreadMessage("m", 0);
    EXPECT_EQ(ads(), 0);
    EXPECT_GE(f.ads.privateMessagesAdCounter, 2);
  }
  // A loaded conversation's rows do not count; the opening does.
  adFile = "ad1.png";
  f.ads.privateMessagesAdCounter = 1;
  open(kBob, "bob");
  EXPECT_EQ(ads(), 1) << "opening made the counter 2";
  EXPECT_EQ(f.ads.privateMessagesAdCounter, 1);
}

}  // namespace
}  // namespace qv::app::testing
