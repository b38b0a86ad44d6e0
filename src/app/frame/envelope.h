#pragma once
// The request envelope every JSON request travels in, the per-module request sender, the frame's
// own background requests, and the small shared helpers for service replies and stored texts.
//
// The envelope is a POST body of one form field, "requestParameters=", followed by the Base64
// text (standard alphabet, padded, no line breaks) of the request's JSON. The Base64 text goes as
// it is: the service reads "+", "/" and "=" literally, so it is not percent-encoded.
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/loop/handle.h"
#include "platform/net/http_client.h"

namespace qv::app {

class Frame;

// The service's addresses: its base address (a setting) followed by the fixed paths.
struct Endpoints {
  std::string globalDataRequestAddress;
  std::string globalViewMediaAddress;
  std::string globalLoginScreenAPI;
  std::string globalLoginScreenMediaAPI;
};

// Adds `deviceType` and `deviceID` to `request` itself (overwriting keys of those names) and
// returns the envelope text for it. `request` is a JSON object.
std::string postEncode(Frame& frame, nlohmann::json& request);

// Posts the envelope of `request` (a complete request record) to the data endpoint, or to
// `address` when one is given, with no headers and no time-out of its own (the client's stall
// time-out and its total deadline hold); `done` gets the network result. For the senders that build the whole request themselves (launch, poll, ...).
[[nodiscard]] Handle postEnvelope(Frame& frame, nlohmann::json& request, CompletionFn done,
                                  const std::optional<std::string>& address = std::nullopt);

// The JSON object of a reply (ServiceReply::of's body), or nothing for a network failure or a
// body that is not one JSON object (both count as no reply).
std::optional<nlohmann::json> replyObject(const HttpResponse& response);

// A module's request sender, bound to the module's reply listener (which reads the reply with
// ServiceReply::of). Each module that talks to the service owns one; a request leaves the sender's
// in-flight set when it completes, and requests still in flight when it goes away are cancelled
// and never call back.
class DataRequestSender {
 public:
  using Listener = std::function<void(const HttpResponse&)>;
  DataRequestSender(Frame& frame, Listener listener);
  ~DataRequestSender();
  DataRequestSender(const DataRequestSender&) = delete;
  DataRequestSender& operator=(const DataRequestSender&) = delete;

  // Sets `userid` and `token` (of the signed-in user; left out while there is none) and `action`
  // "datarequest", posts the envelope, and returns at once. Nothing is queued, resent or
  // cancelled; several requests may be in flight.
  void sendDataRequest(nlohmann::json request);
  // The same, with the reply going to `listener` instead of the sender's own (a request that must
  // outlive the screen that sent it goes on the frame's sender this way).
  void sendDataRequest(nlohmann::json request, Listener listener);
  // Posts the envelope of `request` as it stands (for the requests that are no "datarequest",
  // such as the login) to the data endpoint, or to `address` when one is given; the reply goes to
  // the same listener.
  void post(nlohmann::json request, const std::optional<std::string>& address = std::nullopt,
            Listener listener = nullptr);
  // Cancels every request in flight: none of them calls back.
  void cancelAll() { inFlight_.clear(); }
  // Requests sent and not yet answered.
  int inFlight() const { return static_cast<int>(inFlight_.size()); }

 private:
  Frame& frame_;
  Listener listener_;
  std::map<uint64_t, Handle> inFlight_;
  uint64_t next_ = 0;
};

// The frame's own sender: the reply goes to backgroundRequestListener.
void sendDataRequest(Frame& frame, nlohmann::json request);

// The frame's reply listener: an acknowledged `updateGCMID` sets `globalGCMID` to 1; everything
// else (failures included) is ignored.
void backgroundRequestListener(Frame& frame, const HttpResponse& response);

// The alert title for a failed request of `kind`.
std::string serverErrorTitle(std::string_view kind);

// Shows the failure alert of a request kind: its title, `text` as the message, and one button
// "OK" that only closes it.
void displayServerError(Frame& frame, std::string_view kind, const std::string& text);

// Plays the new-message sound and vibrates, as the options say, and clears
// `globalNewPrivateMessage`.
void globalMessageAlert(Frame& frame);

// The number a reply value holds: a JSON number, or a text holding one (spaces around it
// allowed); nothing for any other value.
std::optional<double> numberIn(const nlohmann::json& value);

// "m:ss" for a whole number of seconds, given as a number or as a text holding one (a fraction
// is dropped; a value that holds no number, or a negative one, gives "0:00").
std::string convertRecordingDuration(const nlohmann::json& seconds);

// Prepares a text from the service for the local store: every "&lt;" becomes "<", then every
// "&gt;" becomes ">"; nothing else changes (values are bound, never spliced into SQL).
std::string sqlEscapeString(std::string_view text);

}  // namespace qv::app
