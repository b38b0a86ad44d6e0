#pragma once
// The texts of the advertising exchange, without any state: the ad network's request address,
// the ad cut out of the network's HTML answer, the image's cache file name, the `checkAd` form
// body, and the browser user agent taken from the address the service's user-agent page ends on.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qv::app {

// One ad of the network's answer. Only an ad whose ids are plain media ids and whose addresses
// are http(s) is taken.
struct AdAnswer {
  std::string acid, mtpid;
  std::string imageURL;  // "&amp;" already turned into "&"
  std::string link;      // the same
};

// Cuts the ad out of `answer`, each part by the first occurrence of its marker: `acid` after
// "acid=" up to the next "&", `mtpid` after "mtpid=" up to the next "&", the image address between
// "<img src=" with its opening quote and the closing quote and blank before the next "alt=", the
// link between "href=" with its quote and the quote before the next ">". Nothing when a marker is
// missing or a part fails its check.
std::optional<AdAnswer> parseAdAnswer(std::string_view answer);

// The ad image's cache file: `acid` followed by `mtpid` and ".png".
std::string adImageFileName(const AdAnswer& ad);

// The GET address of the ad network: `adHost` + "/getAd" with APID, AUID, UA, UIP, age, gender
// and zip in that order, every value percent-encoded (the user agent, kept as the page's
// percent-encoded address text, is decoded once first). Nothing while a value is absent.
std::optional<std::string> adRequestAddress(const std::string& adHost, const nlohmann::json& mmData,
                                            const std::string& userAgent);

// The `checkAd` form body: userid, acid, mtpid and imgURL (its "&" written "AMP987AMP"), each
// value form-encoded.
std::string checkAdBody(const std::string& userid, const AdAnswer& ad);

// The user agent in the address the user-agent page ended on: what follows `serviceBase` +
// "/api/", nothing when the address does not start with that or nothing follows it.
std::optional<std::string> userAgentFromAddress(std::string_view finalAddress, std::string_view serviceBase);

}  // namespace qv::app
