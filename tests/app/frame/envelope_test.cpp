#include "app/frame/envelope.h"

#include <gtest/gtest.h>

#include "app/frame/frame.h"
#include "platform/media/sound.h"
#include "platform/media/vibration.h"
#include "platform/native/alert.h"
#include "platform/system/codecs.h"
#include "platform/system/json.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

using nlohmann::json;
using test::AppHarness;

// Cuts by length without checking the prefix itself, so pass a body that starts with it. A body
// shorter than the 18 characters of the prefix makes substr throw.
std::string base64Part(const std::string& body) {
  return body.substr(std::string("requestParameters=").size());
}

TEST(EnvelopeTest, SendDataRequestCarriesTheFullKeySet) {
  AppHarness h;
  h.signIn(7, "secret-token");
  std::vector<HttpResponse> replies;
  DataRequestSender sender(h.frame(), [&](const HttpResponse& r) { replies.push_back(r); });
  // The sender's own fields win over keys of the same names in the record.
  sender.sendDataRequest({{"subaction", "markAllMessagesRead"}, {"action", "other"}, {"deviceType", 9}});

  ASSERT_EQ(h.http().count(), 1);
  const HttpRequest& r = h.http().last();
  EXPECT_EQ(r.method, HttpRequest::Method::Post);
  EXPECT_EQ(r.url, h.frame().endpoints.globalDataRequestAddress);
  EXPECT_TRUE(r.headers.empty());
  EXPECT_EQ(r.timeoutMs, 0);
  EXPECT_TRUE(r.deadline) << "a trickling reply must not hold the request for ever";
  EXPECT_EQ(r.body.rfind("requestParameters=", 0), 0u);
  EXPECT_EQ(h.requestJson(0), (json{{"userid", 7},
                                    {"token", "secret-token"},
                                    {"action", "datarequest"},
                                    {"subaction", "markAllMessagesRead"},
                                    {"deviceType", 3},
                                    {"deviceID", h.frame().session.deviceID}}));

  EXPECT_EQ(sender.inFlight(), 1);
  h.reply(0, {{"status", 1}});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].body, R"({"status":1})");
  EXPECT_EQ(sender.inFlight(), 0);
}

// No signIn here, so userid and token must be absent, not present with null. The action is still
// filled in.
TEST(EnvelopeTest, SignedOutRequestsCarryNoUser) {
  AppHarness h;
  sendDataRequest(h.frame(), {{"subaction", "x"}});
  json sent = h.requestJson(0);
  EXPECT_FALSE(sent.contains("userid"));
  EXPECT_FALSE(sent.contains("token"));
  EXPECT_EQ(sent["action"], "datarequest");
}

// postEncode takes the record by reference and writes its own fields into it, replacing a deviceID
// the caller supplied. The decoded body matches the changed record, so a caller that needs its
// original must pass a copy.
TEST(EnvelopeTest, PostEncodeChangesTheCallersRecord) {
  AppHarness h;
  json request = {{"subaction", "dataPoll"}, {"deviceID", "forged"}};
  std::string body = postEncode(h.frame(), request);
  EXPECT_EQ(request["deviceType"], 3);
  EXPECT_EQ(request["deviceID"], h.frame().session.deviceID);
  EXPECT_EQ(AppHarness::decodeEnvelope(body), request);
}

TEST(EnvelopeTest, Base64GoesUnescaped) {
  AppHarness h;
  // Five equal characters hold one whole group of three at any offset: "~~~" encodes to "fn5+",
  // "???" to "Pz8/".
  json request = {{"subaction", "x"}, {"text", "~~~~~?????"}};
  std::string body = postEncode(h.frame(), request);
  std::string b64 = base64Part(body);
  // These two make sure the sample text really yields both special characters; without them the
  // check for a percent sign would prove nothing.
  ASSERT_NE(b64.find('+'), std::string::npos);
  ASSERT_NE(b64.find('/'), std::string::npos);
  EXPECT_EQ(body.find('%'), std::string::npos);
  // The record is read after postEncode has added to it, so the expected text holds the added
  // fields too.
  EXPECT_EQ(base64Decode(b64), toJsonText(request));
}

// Destroying a sender cancels every request it still has open. A reply to a cancelled request is
// not delivered, which h.reply reports as false, so the listener's captures need not outlive the
// sender.
TEST(EnvelopeTest, RequestsOfAGoneSenderNeverCallBack) {
  AppHarness h;
  int calls = 0;
  auto sender = std::make_unique<DataRequestSender>(h.frame(), [&](const HttpResponse&) { ++calls; });
  sender->sendDataRequest({{"subaction", "a"}});
  sender->sendDataRequest({{"subaction", "b"}});
  EXPECT_EQ(h.http().pending().size(), 2u) << "several requests may be in flight";
  sender.reset();
  EXPECT_TRUE(h.http().isCancelled(0));
  EXPECT_TRUE(h.http().isCancelled(1));
  EXPECT_FALSE(h.reply(0, {{"status", 1}}));
  EXPECT_EQ(calls, 0);
}

// The listener destroys the sender that is calling it. After the listener returns, the sender's
// code must therefore not touch its own members.
TEST(EnvelopeTest, AListenerMayEndItsOwnSender) {
  AppHarness h;
  std::unique_ptr<DataRequestSender> sender;
  int calls = 0;
  sender = std::make_unique<DataRequestSender>(h.frame(), [&](const HttpResponse&) {
    // Counted before the reset, because the running closure and its captures may be gone once the
    // sender is.
    ++calls;
    sender.reset();
  });
  sender->sendDataRequest({{"subaction", "a"}});
  h.reply(0, {{"status", 1}});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, nullptr);
}

// replyObject gives a value only for a body that is, as a whole, one JSON object. An array, a bare
// string, broken text and an object with text after it all give nothing.
TEST(EnvelopeTest, ReplyObject) {
  HttpResponse ok;
  ok.status = 200;
  ok.body = R"({"status":0,"failureReason":"no"})";
  EXPECT_EQ(replyObject(ok), (json{{"status", 0}, {"failureReason", "no"}}));
  HttpResponse serverError = ok;
  serverError.status = 500;  // the body decides, not the HTTP status
  EXPECT_TRUE(replyObject(serverError).has_value());
  for (const char* body : {"", "[1]", "\"text\"", "{broken", "{} trailing"}) {
    HttpResponse r = ok;
    r.body = body;
    EXPECT_FALSE(replyObject(r).has_value()) << body;
  }
  // The body is a good one, so the networkError flag alone must cause the refusal.
  HttpResponse failed;
  failed.networkError = true;
  failed.body = ok.body;
  EXPECT_FALSE(replyObject(failed).has_value());
}

// An acknowledgement replaces the stored token with the number 1. It takes both a numeric status
// of 1 and the matching datatype; the text "1" does not count. In the other rows the token must
// stay "tok".
TEST(EnvelopeTest, BackgroundListenerTakesOnlyAnAcknowledgedToken) {
  struct Case {
    const char* name;
    std::string body;
    bool networkError;
    json gcmAfter;
  } cases[] = {
      {"acknowledged", R"({"status":1,"datatype":"updateGCMID"})", false, 1},
      {"refused", R"({"status":0,"datatype":"updateGCMID"})", false, "tok"},
      {"status as text", R"({"status":"1","datatype":"updateGCMID"})", false, "tok"},
      {"another reply", R"({"status":1,"datatype":"reportMedia"})", false, "tok"},
      {"no datatype", R"({"status":1})", false, "tok"},
      {"not json", "<html>", false, "tok"},
      {"network failure", R"({"status":1,"datatype":"updateGCMID"})", true, "tok"},
  };
  for (const Case& c : cases) {
    AppHarness h;
    h.frame().session.globalGCMID = "tok";
    sendDataRequest(h.frame(), {{"subaction", "updateGCMID"}, {"gcmID", "tok"}});
    // fail sends no body, so the acknowledging text in the network failure row is never delivered.
    if (c.networkError)
      h.http().fail(0);
    else
      h.http().respond(0, 200, c.body);
    EXPECT_EQ(h.frame().session.globalGCMID, c.gcmAfter) << c.name;
  }
}

// The two message kinds share one title, and a kind without a title of its own falls back to
// "Error".
TEST(EnvelopeTest, ServerErrorTitles) {
  struct Case {
    const char* kind;
    const char* title;
  } cases[] = {
      {"sendChatroomMessage", "Message Not Sent"},
      {"sendPrivateMessage", "Message Not Sent"},
      {"uploadMedia", "Upload Error"},
      {"createChatroom", "Create Chat Room Error"},
      {"login", "Login Error"},
      {"registration", "Registration Error"},
      {"userSearch", "Error"},
      {"uploadsManager", "Error"},
      {"dataPoll", "Error"},
      {"", "Error"},
  };
  for (const Case& c : cases) EXPECT_EQ(serverErrorTitle(c.kind), c.title) << c.kind;
}

TEST(EnvelopeTest, DisplayServerErrorShowsOneOkAlert) {
  AppHarness h;
  displayServerError(h.frame(), "sendPrivateMessage", "You are sending messages too fast.");
  auto alert = h.native().topAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Message Not Sent");
  EXPECT_EQ(alert->message(), "You are sending messages too fast.");
  EXPECT_EQ(alert->buttons(), std::vector<std::string>{"OK"});
  // The tap goes to the middle of the button's box through the app, so the alert has to be
  // reachable by touch as well as on show.
  Bounds ok = alert->buttonBounds(0);
  h.app().tap((ok.xMin + ok.xMax) / 2, (ok.yMin + ok.yMax) / 2);
  h.advance(500);
  EXPECT_EQ(h.native().alertCount(), 0u);
}

// Sound and vibration each turn on for the number 1 and for nothing else in the table: the text
// "1", the value true and a missing option leave them off. The new-message flag returns to 0 in
// every row, also when nothing plays.
TEST(EnvelopeTest, MessageAlertFollowsTheOptions) {
  struct Case {
    json sound, vibrate;
    bool plays, vibrates;
  } cases[] = {
      {0, 0, false, false}, {1, 0, true, false},       {0, 1, false, true},
      {1, 1, true, true},   {"1", true, false, false}, {nullptr, nullptr, false, false},
  };
  for (const Case& c : cases) {
    AppHarness h;
    Frame& f = h.frame();
    f.options.globalOptions = json::object();
    // A null in the table means the key is left out of the options, not stored as null.
    if (!c.sound.is_null()) f.options.globalOptions["appNotificationSound"] = c.sound;
    if (!c.vibrate.is_null()) f.options.globalOptions["appNotificationVibrate"] = c.vibrate;
    f.poll.globalNewPrivateMessage = 1;
    globalMessageAlert(f);
    std::string label = c.sound.dump() + "/" + c.vibrate.dump();
    EXPECT_EQ(h.sound().sounds.size(), c.plays ? 1u : 0u) << label;
    EXPECT_EQ(h.vibrator().vibrations, c.vibrates ? 1 : 0) << label;
    EXPECT_EQ(f.poll.globalNewPrivateMessage, 0) << label;
    // The size check above does not stop the test, so emptiness is tested again before back() is
    // used.
    if (c.plays && !h.sound().sounds.empty()) {
      EXPECT_DOUBLE_EQ(h.sound().sounds.back().volume, 0.1);
      const std::string& file = h.sound().sounds.back().file;
      // 28 is the length of the expected ending; the part of the path before it is left open.
      EXPECT_EQ(file.substr(file.size() - 28), "assets/messageAlertSound.mp3") << file;
    }
  }
}

// Minutes are not rolled into hours, so 3600 gives "60:00". Numeric text is accepted with blanks
// around it, and a fraction is dropped: 75.9 becomes 75, which is 1 x 60 + 15, "1:15". Null,
// negative numbers and text that is not wholly a number give "0:00".
TEST(EnvelopeTest, ConvertRecordingDuration) {
  struct Case {
    json seconds;
    const char* text;
  } cases[] = {
      {0, "0:00"},     {5, "0:05"},       {59, "0:59"},   {60, "1:00"},      {75, "1:15"},   {600, "10:00"},
      {3599, "59:59"}, {3600, "60:00"},   {"42", "0:42"}, {" 42 ", "0:42"},  {"75", "1:15"}, {75.9, "1:15"},
      {"abc", "0:00"}, {nullptr, "0:00"}, {-5, "0:00"},   {"12abc", "0:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(convertRecordingDuration(c.seconds), c.text) << c.seconds.dump();
}

// The one change made is turning the exact, lower-case entities for < and > into those characters.
// Quotes and &amp; come through as they are, and "&amp;lt;" is left alone because it does not
// contain the sequence "&lt;".
TEST(EnvelopeTest, SqlEscapeString) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
      {"a &amp; b", "a &amp; b"},
      {"it's \"quoted\"", "it's \"quoted\""},
      {"&lt;&lt;&gt;&gt;", "<<>>"},
      {"&lt", "&lt"},
      {"&LT;", "&LT;"},
      {"&amp;lt;", "&amp;lt;"},
      {"", ""},
      {"Grüße &lt;3", "Grüße <3"},
  };
  for (const Case& c : cases) EXPECT_EQ(sqlEscapeString(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qv::app
