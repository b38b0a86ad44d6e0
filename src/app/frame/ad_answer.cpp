/*
 * Builds and takes apart the texts of one ad cycle with plain substring searches. The address from
 * adRequestAddress fetches the answer that parseAdAnswer cuts up, and the AdAnswer it yields feeds
 * adImageFileName and checkAdBody. A missing or unacceptable part makes the whole result empty, so
 * callers never see a half-filled ad or address.
 */
#include "app/frame/ad_answer.h"

#include "app/frame/image_cache.h"
#include "app/frame/store_values.h"
#include "platform/native/web_view.h"
#include "platform/net/url.h"

namespace qv::app {

namespace {

// The text after the first `marker` up to the next `end`, or nothing without both.
std::optional<std::string> between(std::string_view text, std::string_view marker, std::string_view end) {
  size_t start = text.find(marker);
  if (start == std::string_view::npos) return std::nullopt;
  start += marker.size();
  size_t stop = text.find(end, start);
  if (stop == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(start, stop - start));
}

// The search resumes after the inserted text, so replaced text is not scanned again: "&amp;amp;"
// becomes "&amp;", not "&". `from` must not be empty, or the loop would never end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The part between a marker and an end marker after it, less `lead` characters at its start
// (the opening quote) and `trail` before the end marker (the closing quote, and a blank).
std::optional<std::string> quoted(std::string_view text, std::string_view marker, std::string_view end,
                                  size_t lead, size_t trail) {
  auto part = between(text, marker, end);
  // The length check keeps the subtraction below from wrapping around. With lead 1 and trail 2,
  // the six characters of "pic" in its quotes plus a blank give the three of pic.
  if (!part || part->size() < lead + trail) return std::nullopt;
  return replaceAll(part->substr(lead, part->size() - lead - trail), "&amp;", "&");
}

}  // namespace

std::optional<AdAnswer> parseAdAnswer(std::string_view answer) {
  AdAnswer ad;
  auto acid = between(answer, "acid=", "&");
  auto mtpid = between(answer, "mtpid=", "&");
  auto image = quoted(answer, "<img src=", "alt=", 1, 2);
  auto link = quoted(answer, "href=", ">", 1, 1);
  if (!acid || !mtpid || !image || !link) return std::nullopt;
  // The ids name a cache file; the addresses are fetched and shown.
  if (!isValidMediaId(*acid) || !isValidMediaId(*mtpid) || !isWebUrl(*image) || !isWebUrl(*link))
    return std::nullopt;
  return AdAnswer{*acid, *mtpid, *image, *link};
}

std::string adImageFileName(const AdAnswer& ad) {
  return ad.acid + ad.mtpid + ".png";
}

std::optional<std::string> adRequestAddress(const std::string& adHost, const nlohmann::json& mmData,
                                            const std::string& userAgent) {
  if (adHost.empty() || userAgent.empty()) return std::nullopt;
  // One absent value withholds the whole address, and requestAd then sends nothing.
  auto value = [&](const char* key) -> std::optional<std::string> { return storeText(field(mmData, key)); };
  auto apid = value("apid"), uip = value("uip"), age = value("age"), gender = value("gender"),
       zip = value("zip");
  if (!apid || !uip || !age || !gender || !zip) return std::nullopt;
  // `uip` goes out twice, as AUID and as UIP. The user agent is decoded first because it would
  // otherwise be encoded twice, a blank stored as %20 leaving as %2520.
  QueryBuilder q;
  q.add("APID", *apid)
      .add("AUID", *uip)
      .add("UA", percentDecode(userAgent))
      .add("UIP", *uip)
      .add("age", *age)
      .add("gender", *gender)
      .add("zip", *zip);
  return q.appendTo(adHost + "/getAd");
}

std::string checkAdBody(const std::string& userid, const AdAnswer& ad) {
  FormBody body;
  body.add("userid", userid)
      .add("acid", ad.acid)
      .add("mtpid", ad.mtpid)
      .add("imgURL", replaceAll(ad.imageURL, "&", "AMP987AMP"));
  return body.str();
}

std::optional<std::string> userAgentFromAddress(std::string_view finalAddress, std::string_view serviceBase) {
  if (serviceBase.empty()) return std::nullopt;
  const std::string prefix = std::string(serviceBase) + "/api/";
  // substr shortens itself to a short address, so that case fails the comparison instead of
  // throwing. The size test refuses an address that ends right after the prefix.
  if (finalAddress.substr(0, prefix.size()) != prefix || finalAddress.size() == prefix.size())
    return std::nullopt;
  return std::string(finalAddress.substr(prefix.size()));
}

}  // namespace qv::app
