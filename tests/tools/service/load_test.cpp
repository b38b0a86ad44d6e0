// Bounded loads on loopback, each client on its own kept-alive connection: 50 and 200 clients poll
// every 2 s while 2 room messages a second are sent among them, and 50 clients do so while 300
// connections trickle a request a byte every 0.3 s (reconnecting when dropped). Each runs for 10 s
// (QV_LOAD_TEST_SECONDS sets another length; the full run is 60 s). No request may fail or wait
// past its generous time-out, and every message must reach every member of its room exactly once.
// The reply times' percentiles are printed, not judged: speed belongs to benchmarks.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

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

constexpr double kPollSeconds = 2.0;
constexpr double kMessagesPerSecond = 2.0;
// Far above any reply time of a service that keeps up; a stalled service passes it.
constexpr int kReplyTimeoutSeconds = 3;
const char* const kRooms[] = {"General Chat", "Anything Goes", "Night Owls"};

// Without the variable the run lasts 10 s. Text that is no number makes atoi return 0, which the
// clamp lifts to 1, and 5000 is cut to 600, so the length stays between 1 and 600 seconds.
int loadSeconds() {
  const char* set = std::getenv("QV_LOAD_TEST_SECONDS");
  int seconds = set ? std::atoi(set) : 10;
  return std::clamp(seconds, 1, 600);
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

// Connections that send a request that never ends, one byte per connection every 0.3 s; one the
// service closes is opened anew at once.
class Drippers {
 public:
  Drippers(int port, int count) : port_(port), fds_(static_cast<size_t>(count), -1) {
    thread_ = std::thread([this] { run(); });
  }
  ~Drippers() {
    running_ = false;
    thread_.join();
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  int dropped() const { return dropped_; }
  int opened() const { return opened_; }

 private:
  int connect() {
    int fd = connectTo(port_);
    if (fd < 0) return -1;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ++opened_;
    return fd;
  }
  // The next byte of an endless request: a request line, then one header line that never ends.
  static char byteAt(size_t at) {
    static const std::string start = "POST /api/api105.php HTTP/1.1\r\nHost: x\r\nX-Pad: ";
    return at < start.size() ? start[at] : 'a';
  }
  void run() {
    std::vector<size_t> sent(fds_.size(), 0);
    while (running_) {
      for (size_t i = 0; i < fds_.size() && running_; ++i) {
        int& fd = fds_[i];
        if (fd >= 0) {
          // Closed by the service: a read sees the end (or a reset).
          char buffer[256];
          ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
          bool gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
          char c = byteAt(sent[i]);
          if (!gone && ::send(fd, &c, 1, MSG_NOSIGNAL) != 1) gone = true;
          if (gone) {
            ::close(fd);
            fd = -1;
            ++dropped_;
          } else {
            ++sent[i];
          }
        }
        if (fd < 0) {
          fd = connect();
          sent[i] = 0;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  }

  int port_;
  std::vector<int> fds_;
  std::atomic<bool> running_{true};
  std::atomic<int> dropped_{0}, opened_{0};
  std::thread thread_;
};

class LoadTest : public ServiceFixture {
 protected:
  struct Figures {
    size_t sent = 0, stored = 0, requests = 0;
    double p50 = 0, p99 = 0, max = 0;  // every request
    double pollP50 = 0, pollP99 = 0;
  };

  json call(Member& m, const std::string& subaction, json fields) {
    fields["userid"] = m.session.userid;
    fields["token"] = m.session.token;
    fields["action"] = "datarequest";
    fields["subaction"] = subaction;
    Clock::time_point start = Clock::now();
    httplib::Result result =
        m.http->Post(kDataEndpoint, encodeEnvelope(fields), "application/x-www-form-urlencoded");
    double ms = msSince(start);
    std::lock_guard lock(mutex_);
    times_.push_back(ms);
    if (subaction == "dataPoll") pollTimes_.push_back(ms);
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

  // Signs `clients` seeded users in, has each join a room and poll once.
  std::vector<Member> members(int clients) {
    {
      Transaction transaction(*db_);
      seedScaled(*db_, now_, (clients + 99) / 100);
      transaction.commit();
    }
    std::vector<Member> all(static_cast<size_t>(clients));
    for (int i = 0; i < clients; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "user%06d", i + 1);
      json reply = login(name, kScaledUserPassword);
      EXPECT_EQ(reply["status"], 1) << name;
      Member& m = all[static_cast<size_t>(i)];
      m.session = {reply["userid"], reply["token"]};
      m.room = i % static_cast<int>(std::size(kRooms));
      m.http = std::make_unique<httplib::Client>("127.0.0.1", port_);
      m.http->set_keep_alive(true);
      m.http->set_tcp_nodelay(true);  // as the client's HTTP stack sends
      m.http->set_read_timeout(kReplyTimeoutSeconds, 0);
      EXPECT_FALSE(call(m, "joinChatroom", {{"chatroom", kRooms[m.room]}}).is_null()) << firstError_;
      m.lastChat = db_->scalar(0, "SELECT MAX(id) FROM room_messages");
    }
    // A first poll each, as after a launch: it takes the users and rooms as they stand.
    for (Member& m : all) pollOnce(m);
    times_.clear();
    pollTimes_.clear();
    return all;
  }

  // The members poll and talk for the load's length; then every message sent must have reached
  // every member of its room exactly once.
  Figures talk(std::vector<Member>& members) {
    const int clients = static_cast<int>(members.size());
    const int seconds = loadSeconds();
    // Client i sends every clients / kMessagesPerSecond seconds, the clients spread over that period.
    const double sendPeriod = clients / kMessagesPerSecond;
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
    for (int i = 0; i < clients; ++i) {
      threads.emplace_back([&, i] {
        Member& m = members[static_cast<size_t>(i)];
        auto at = [&](double s) {
          return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
        };
        double nextPoll = kPollSeconds * i / clients;
        double nextSend = sendPeriod * i / clients;
        int count = 0;
        while (true) {
          Clock::time_point poll = at(nextPoll), send = at(nextSend);
          bool sendDue = send < sendsEnd;
          if (poll >= sendsEnd + std::chrono::milliseconds(2500) && !sendDue) break;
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
    Figures f;
    for (const Member& sender : members) {
      for (int64_t id : sender.sent) {
        ++f.sent;
        bool everywhere = true;
        for (const Member& member : members) {
          if (member.room != sender.room) continue;
          auto it = member.received.find(id);
          int times = it == member.received.end() ? 0 : it->second;
          EXPECT_EQ(times, 1) << "message " << id << " at member " << member.session.userid;
          everywhere = everywhere && times == 1;
        }
        if (everywhere) ++f.stored;
      }
    }
    EXPECT_GE(f.sent, static_cast<size_t>(seconds * kMessagesPerSecond) - 1);
    EXPECT_EQ(db_->scalar(0, "SELECT COUNT(*) FROM room_messages WHERE message LIKE 'load %'"),
              static_cast<int64_t>(f.sent))
        << "every message sent is stored once";

    auto percentile = [](std::vector<double>& times, double p) {
      std::sort(times.begin(), times.end());
      return times.empty() ? 0.0 : times[std::min(times.size() - 1, static_cast<size_t>(p * times.size()))];
    };
    f.requests = times_.size();
    f.p50 = percentile(times_, 0.5);
    f.p99 = percentile(times_, 0.99);
    f.max = times_.empty() ? 0.0 : times_.back();
    f.pollP50 = percentile(pollTimes_, 0.5);
    f.pollP99 = percentile(pollTimes_, 0.99);
    return f;
  }

  void print(const std::string& what, int clients, const Figures& f) {
    std::cout << "load " << what << ": " << loadSeconds() << " s, " << clients << " clients, " << f.sent
              << " messages sent, " << f.stored << " reached every member, " << f.requests
              << " requests; poll ms p50 " << f.pollP50 << ", p99 " << f.pollP99 << "; every request ms p50 "
              << f.p50 << ", p99 " << f.p99 << ", max " << f.max << std::endl;
    RecordProperty("p50_ms", std::to_string(f.p50));
    RecordProperty("p99_ms", std::to_string(f.p99));
    RecordProperty("poll_p99_ms", std::to_string(f.pollP99));
  }

  std::mutex mutex_;
  std::vector<double> times_, pollTimes_;
  int errors_ = 0;
  std::string firstError_;
};

TEST_F(LoadTest, FiftyClientsPollingAndTalkingLoseNothing) {
  std::vector<Member> all = members(50);
  print("50 clients", 50, talk(all));
}

// More kept-alive connections than the service has workers: an idle connection holds none.
TEST_F(LoadTest, TwoHundredClientsPollingAndTalkingLoseNothing) {
  std::vector<Member> all = members(200);
  print("200 clients", 200, talk(all));
}

// Connections that trickle their request never keep the service from answering: a login still
// answers, and the clients lose nothing.
TEST_F(LoadTest, ClientsAreAnsweredWhileThreeHundredConnectionsTrickle) {
  std::vector<Member> all = members(50);
  Drippers drippers(port_, 300);
  std::this_thread::sleep_for(std::chrono::seconds(1));  // every dripper has begun

  client_->set_read_timeout(kReplyTimeoutSeconds, 0);
  Clock::time_point start = Clock::now();
  json reply = login("user000051", kScaledUserPassword);
  double loginMs = msSince(start);
  EXPECT_EQ(reply["status"], 1) << "a login while 300 connections trickle";

  Figures f = talk(all);
  print("50 clients beside 300 trickling connections", 50, f);
  std::cout << "load trickling: login ms " << loginMs << ", " << drippers.opened() << " trickling connections opened, "
            << drippers.dropped() << " dropped by the service" << std::endl;
  EXPECT_GT(drippers.dropped(), 0) << "a request's line and headers have a deadline";
}

}  // namespace
}  // namespace qv::service::testing
