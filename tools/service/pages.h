// The service's plain pages and the ad network stand-in, none of which touch the database: the ad
// network's "/getAd" HTML snippet with its banner picture and landing page, the browser user agent
// page and the forgot-password page.
#pragma once

#include <string>
#include <string_view>

#include "service/service.h"

namespace qv::service::pages {

inline constexpr const char* kAdRequestPath = "/getAd";
inline constexpr const char* kAdImagePath = "/adImage.png";
inline constexpr const char* kAdLandingPath = "/adLanding";
inline constexpr const char* kUserAgentPath = "/api/useragent.php";
inline constexpr const char* kForgotPasswordPath = "/forgotPasswordMobile.php";
// The user agent page sends the browser on to this prefix followed by its user agent.
inline constexpr const char* kUserAgentEchoPrefix = "/api/";

// The ad network's answer: an HTML snippet with the ad's `acid` and `mtpid` in the link's query,
// the banner's address in the image and the link; the n-th request gets ad n of a few in turn.
// `base` is the stand-in's own address ("http://127.0.0.1:PORT").
HttpAnswer adSnippet(std::string_view base, unsigned turn);
// The banner of an ad ("acid" in the query), a PNG.
HttpAnswer adImage(const Query& query);
HttpAnswer adLandingPage(const Query& query);

// A redirect to kUserAgentEchoPrefix followed by the percent-encoded user agent, and the page
// served there (given the decoded path).
HttpAnswer userAgentRedirect(std::string_view userAgent);
HttpAnswer userAgentEcho(std::string_view path);

HttpAnswer forgotPasswordPage();

// Text made safe inside HTML.
std::string htmlEscape(std::string_view text);

}  // namespace qv::service::pages
