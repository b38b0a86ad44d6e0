// A bounded load on loopback: 50 clients, each on its own connection, poll every 2 s while 2 room
// messages a second are sent among them, for 10 s (QV_LOAD_TEST_SECONDS sets another length; the
// full run is 60 s). No request may fail and every message must reach every member of its room
// exactly once. The reply times' percentiles are printed, not judged: speed belongs to benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>

#include "service/envelope.h"
#include "service/seed.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClients = 50;
constexpr double kPollSeconds = 2.0;
constexpr double kMessagesPerSecond = 2.0;
const char* const kRooms[] = {"General Chat", "Anything Goes", "Night Owls"};

// Without the variable the run lasts 10 s. Text that is no number makes atoi return 0, which the
// clamp lifts to 1, and 5000 is cut to 600, so the length stays between 1 and 600 seconds.
int loadSeconds() {
  const char* set = std::getenv("QV_LOAD_TEST_SECONDS");
  int seconds = set ? std::atoi(set) : 10;
  return std::clamp(seconds, 1, 600);
}

// During the load a member is touched by its own thread alone, so its fields need no lock; the
// main thread reads them after the joins. The three cursors go out with a poll and are replaced
// from its reply.
struct Member {
  Session session;
  int room = 0;
  std::unique_ptr<httplib::Client> http;
  int64_t lastChat = 0, lastPrivate = 0, lastUsers = 0;
  std::map<int64_t, int> received;  // room message id -> times received
  std::vector<int64_t> sent;
};

class LoadTest : public ServiceFixture {
 protected:
  // Adds the session to a copy of the fields, posts them and times the reply. A missing reply, an
  // HTTP status other than 200, a body that does not parse or a status other than 1 counts as an
  // error and returns null, which callers must check for.
  json call(Member& m, const std::string& subaction, json fields) {
    fields["userid"] = m.session.userid;
    fields["token"] = m.session.token;
    fields["action"] = "datarequest";
    fields["subaction"] = subaction;
    Clock::time_point start = Clock::now();
    httplib::Result result =
        m.http->Post(kDataEndpoint, encodeEnvelope(fields), "application/x-www-form-urlencoded");
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The lock comes after the request and the clock reading, so requests run in parallel and
    // waiting for the mutex does not inflate the times. It guards times_, errors_ and firstError_,
    // which all client threads share.
    std::lock_guard lock(mutex_);
    times_.push_back(ms);
    // With false as the last argument, a malformed body gives a discarded value instead of an
    // exception, which would end the whole process if it left a client thread.
    json reply = result && result->status == 200 ? json::parse(result->body, nullptr, false) : json();
    if (!reply.is_object() || reply["status"] != 1) {
      ++errors_;
      if (firstError_.empty())
        firstError_ = subaction + ": " + (reply.is_object() ? reply.dump() : "no reply");
      return json();
    }
    return reply;
  }

  void pollOnce(Member& m) {
    json reply = call(m, "dataPoll",
                      {{"lastchatid", m.lastChat},
                       {"lastimid", m.lastPrivate},
                       {"lastUserUpdateID", m.lastUsers},
                       {"inboxUserList", ""}});
    // A failed poll leaves the cursors alone, so the next one asks for the same range again.
    if (reply.is_null()) return;
    for (const json& message : reply["chatroomdata"]["messages"])
      ++m.received[message["serverid"].get<int64_t>()];
    m.lastChat = reply["chatroomdata"]["chatroomsLastID"];
    m.lastPrivate = reply["lastPrivateMessagePollID"];
    m.lastUsers = reply["lastUserUpdateID"];
  }

  std::mutex mutex_;
  std::vector<double> times_;
  int errors_ = 0;
  std::string firstError_;
};

TEST_F(LoadTest, FiftyClientsPollingAndTalkingLoseNothing) {
  {
    Transaction transaction(*db_);
    seedScaled(*db_, now_, 1);
    transaction.commit();
  }
  std::vector<Member> members(kClients);
  for (int i = 0; i < kClients; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "user%06d", i + 1);
    json reply = login(name, kScaledUserPassword);
    ASSERT_EQ(reply["status"], 1) << name;
    members[i].session = {reply["userid"], reply["token"]};
    // 50 clients over 3 rooms gives 17, 17 and 16 members.
    members[i].room = i % static_cast<int>(std::size(kRooms));
    members[i].http = std::make_unique<httplib::Client>("127.0.0.1", port_);
    members[i].http->set_keep_alive(true);
    members[i].http->set_tcp_nodelay(true);  // as the client's HTTP stack sends
    ASSERT_FALSE(call(members[i], "joinChatroom", {{"chatroom", kRooms[members[i].room]}}).is_null())
        << firstError_;
    // Starting at the newest message keeps seeded ones out of `received`. Sending begins only
    // after this loop, when every client has joined, so no load message can be missed through a
    // late join.
    members[i].lastChat = db_->scalar(0, "SELECT MAX(id) FROM room_messages");
  }

  const int seconds = loadSeconds();
  // Client i sends every kClients / kMessagesPerSecond seconds, the clients spread over that period.
  const double sendPeriod = kClients / kMessagesPerSecond;
  const Clock::time_point start = Clock::now();
  const Clock::time_point sendsEnd = start + std::chrono::seconds(seconds);
  std::atomic<bool> sending{true};
  std::thread clock([&] {  // the service's clock follows the wall clock
    while (sending) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      now_ = kStartTime + std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    }
  });
  std::vector<std::thread> threads;
  for (int i = 0; i < kClients; ++i) {
    // `i` is captured by value because the loop goes on changing it. The reference to members[i]
    // stays valid since the vector is not resized while threads run.
    threads.emplace_back([&, i] {
      Member& m = members[i];
      auto at = [&](double s) {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
      };
      double nextPoll = kPollSeconds * i / kClients;
      // The send period is 50 / 2 = 25 s, so client i first sends at 0.5 * i seconds. In a 10 s
      // run clients 0 to 19 send once each and the others not at all.
      double nextSend = sendPeriod * i / kClients;
      int count = 0;
      while (true) {
        Clock::time_point poll = at(nextPoll), send = at(nextSend);
        bool sendDue = send < sendsEnd;
        // Polling continues for 2.5 s after the sends end. That is longer than the 2 s poll
        // period, so each client has at least one poll scheduled in that window.
        if (poll >= sendsEnd + std::chrono::milliseconds(2500) && !sendDue) break;
        // The earlier of the two events runs first, and a send wins a tie. Both times advance by
        // their period from the schedule, not from now, so a slow reply does not shift later
        // events; sleep_until returns at once for a time already past.
        if (sendDue && send <= poll) {
          std::this_thread::sleep_until(send);
          json said = call(m, "sendChatroomMessage",
                           {{"message", "load " + std::to_string(i) + " #" + std::to_string(++count)},
                            {"messageType", 0}});
          if (!said.is_null()) m.sent.push_back(said["messageData"][0]["serverid"]);
          nextSend += sendPeriod;
        } else {
          std::this_thread::sleep_until(poll);
          pollOnce(m);
          nextPoll += kPollSeconds;
        }
      }
      pollOnce(m);  // the closing poll after every send
    });
  }
  for (std::thread& t : threads) t.join();
  sending = false;
  clock.join();

  EXPECT_EQ(errors_, 0) << firstError_;
  size_t messages = 0;
  for (const Member& sender : members) {
    for (int64_t id : sender.sent) {
      ++messages;
      for (const Member& member : members) {
        if (member.room != sender.room) continue;
        auto it = member.received.find(id);
        // An id never received counts as 0, so a lost message fails as a repeated one does. The
        // sender is among the members checked: its own message must come back through a poll.
        int times = it == member.received.end() ? 0 : it->second;
        EXPECT_EQ(times, 1) << "message " << id << " at member " << member.session.userid;
      }
    }
  }
  // In a 10 s run 20 sends are scheduled and at least 19 must have succeeded.
  EXPECT_GE(messages, static_cast<size_t>(seconds * kMessagesPerSecond) - 1);

  std::sort(times_.begin(), times_.end());
  // Needs the sorted times. With 400 of them, 0.5 reads index 200; the min keeps the index in
  // range. The list cannot be empty, as each client's join already recorded a time.
  auto percentile = [&](double p) {
    return times_[std::min(times_.size() - 1, static_cast<size_t>(p * times_.size()))];
  };
  std::cout << "load: " << seconds << " s, " << kClients << " clients, " << messages << " messages, "
            << times_.size() << " requests; reply ms p50 " << percentile(0.5) << ", p99 " << percentile(0.99)
            << ", max " << times_.back() << std::endl;
  RecordProperty("p99_ms", std::to_string(percentile(0.99)));
}

}  // namespace
}  // namespace qv::service::testing
