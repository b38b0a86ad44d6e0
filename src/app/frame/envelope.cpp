#include "app/frame/envelope.h"

#include <cmath>
#include <cstdlib>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/options.h"
#include "app/frame/service_reply.h"
#include "platform/system/codecs.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

std::string postEncode(Frame& frame, json& request) {
  request["deviceType"] = globalDeviceType;
  request["deviceID"] = frame.session.deviceID;
  // The text is a snapshot of the record, so both device fields have to be in place before this
  // line.
  return "requestParameters=" + base64Encode(toJsonText(request));
}

Handle postEnvelope(Frame& frame, json& request, CompletionFn done,
                    const std::optional<std::string>& address) {
  HttpRequest r;
  r.method = HttpRequest::Method::Post;
  r.url = address ? *address : frame.endpoints.globalDataRequestAddress;
  r.body = postEncode(frame, request);
  r.deadline = true;  // a reply that trickles fails like one that stalls
  return frame.platform.http.send(std::move(r), std::move(done));
}

// A refusal still comes back as an object, since ok() is not asked here; callers that care must
// check for it.
std::optional<json> replyObject(const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply) return std::nullopt;
  return std::move(reply->body);
}

DataRequestSender::DataRequestSender(Frame& frame, Listener listener)
    : frame_(frame), listener_(std::move(listener)) {}

DataRequestSender::~DataRequestSender() = default;

void DataRequestSender::sendDataRequest(json request) {
  sendDataRequest(std::move(request), nullptr);
}

void DataRequestSender::sendDataRequest(json request, Listener listener) {
  // A null value removes the key, even one the caller had put in, so a request sent while nobody
  // is signed in carries neither field.
  auto setOrDrop = [&request](const char* key, const json& value) {
    if (value.is_null())
      request.erase(key);
    else
      request[key] = value;
  };
  // Setting a named key on an array or a text would throw, so anything but an object is replaced
  // and its content dropped.
  if (!request.is_object()) request = json::object();
  setOrDrop("userid", frame_.session.globalUser.userid);
  setOrDrop("token", frame_.session.globalUser.token);
  request["action"] = "datarequest";
  post(std::move(request), std::nullopt, std::move(listener));
}

void DataRequestSender::post(json request, const std::optional<std::string>& address, Listener listener) {
  uint64_t id = next_++;
  inFlight_.try_emplace(id);  // in flight from here on: the completion takes it out
  Handle h = postEnvelope(
      frame_, request,
      [this, id, own = std::move(listener)](const HttpResponse& r) {
        // The listener may end this sender's owner; run a copy and touch nothing after it.
        auto fn = own ? own : listener_;
        inFlight_.erase(id);
        if (fn) fn(r);
      },
      address);
  // Found again rather than held: a completion given inside the send has already taken it out.
  if (auto it = inFlight_.find(id); it != inFlight_.end()) it->second = std::move(h);
}

void sendDataRequest(Frame& frame, json request) {
  frame.requests().sendDataRequest(std::move(request));
}

void backgroundRequestListener(Frame& frame, const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  // The value 1 is what makes globalPoll stop sending the token on its ticks.
  if (reply && reply->ok() && reply->at("datatype") == "updateGCMID") frame.session.globalGCMID = 1;
}

std::string serverErrorTitle(std::string_view kind) {
  if (kind == "sendChatroomMessage" || kind == "sendPrivateMessage") return "Message Not Sent";
  if (kind == "uploadMedia") return "Upload Error";
  if (kind == "createChatroom") return "Create Chat Room Error";
  if (kind == "login") return "Login Error";
  if (kind == "registration") return "Registration Error";
  return "Error";
}

void displayServerError(Frame& frame, std::string_view kind, const std::string& text) {
  frame.platform.native.showAlert(serverErrorTitle(kind), text, {"OK"});
}

// The flag is cleared even when both options are off; otherwise dispatch would come back here at
// the next private message update.
void globalMessageAlert(Frame& frame) {
  Platform& p = frame.platform;
  if (optionOn(frame, "appNotificationSound"))
    p.sound.play(p.directories.pathFor("assets/messageAlertSound.mp3", BaseDir::Resources), 0.1);
  if (optionOn(frame, "appNotificationVibrate")) p.vibrator.vibrate();
  frame.poll.globalNewPrivateMessage = 0;
}

std::optional<double> numberIn(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  const char* begin = s.c_str();
  char* end = nullptr;
  // strtod skips leading spaces and leaves end at the first character it cannot use: "12 " gives
  // 12, "12a" is refused below, and an empty text leaves end at begin.
  double d = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;
  return d;
}

std::string convertRecordingDuration(const json& seconds) {
  auto n = numberIn(seconds);
  int64_t total = 0;
  // strtod also accepts "inf" and "nan", hence the finite test. The cap keeps the cast inside
  // int64_t, beyond which it would be undefined. For example "125.9" gives 125, then 2 minutes and
  // 5 seconds, "2:05".
  if (n && std::isfinite(*n) && *n > 0)
    total = *n >= 9.0e15 ? int64_t(9e15) : static_cast<int64_t>(std::floor(*n));
  int64_t minutes = total / 60, rest = total - 60 * minutes;
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

namespace {

// The search resumes behind each match in the source, so inserted text is never scanned again. An
// empty `from` would match without advancing and loop forever.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  for (size_t j; (j = s.find(from, i)) != std::string::npos; i = j + from.size()) {
    out.append(s, i, j - i);
    out.append(to);
  }
  out.append(s, i, std::string::npos);
  s = std::move(out);
}

}  // namespace

std::string sqlEscapeString(std::string_view text) {
  std::string s(text);
  // Both patterns begin with "&", so a text without one needs no pass.
  if (s.find('&') == std::string::npos) return s;
  replaceAll(s, "&lt;", "<");
  replaceAll(s, "&gt;", ">");
  return s;
}

}  // namespace qv::app
