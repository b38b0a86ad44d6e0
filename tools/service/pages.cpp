/*
 * Builds whole HTTP answers in memory from constants, a query, a user agent or a path, and keeps
 * no state between calls. The ad functions share one table: adSnippet picks an entry by turn and
 * writes its acid into the link and image addresses, and adImage and adLandingPage find the entry
 * again through adOf, answering 404 when there is none. The user agent functions pair up too:
 * userAgentRedirect encodes the text into an address, and userAgentEcho prints it from the decoded
 * path.
 */
#include "service/pages.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cctype>

#include "service/fields.h"

namespace qv::service::pages {

namespace {
// The two colours, as 0xAARRGGBB, are the left and right ends of the banner's gradient.
struct Ad {
  int acid;
  int mtpid;
  QRgb from;
  QRgb to;
};
// adImage draws acid - 5 dots, so an entry needs an acid above 5 to show any.
constexpr Ad kAds[] = {
    {7, 42, 0xff1e90ff, 0xff0b3d91}, {8, 42, 0xffe76f51, 0xff7a2e1a}, {9, 43, 0xff2a9d8f, 0xff134b44}};
constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;

// Null when the field is absent, does not parse or matches no entry. The result points into the
// static table, so it stays valid.
const Ad* adOf(const Query& query) {
  auto it = query.find("acid");
  std::optional<int64_t> acid = it == query.end() ? std::nullopt : parseDecimal(it->second);
  for (const Ad& ad : kAds)
    if (acid && *acid == ad.acid) return &ad;
  return nullptr;
}

// Escapes the title but inserts the body as it is, since that holds markup; outside text in a body
// must go through htmlEscape first.
HttpAnswer html(std::string title, std::string body) {
  return {200, "text/html; charset=utf-8",
          "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
              "</title></head>\n<body>" + body + "</body></html>\n"};
}

std::string percentEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // std::isalnum is undefined for negative values, which a char of a UTF-8 sequence can be, and
    // the shift below needs the unsigned value too.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // A space is 0x20: the high half gives 2 and the low half 0, hence "%20".
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace

// Quotes are replaced as well, so the result also fits inside a quoted attribute. The input is
// read once, so the "&" of an entity just written is not escaped again.
std::string htmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

HttpAnswer adSnippet(std::string_view base, unsigned turn) {
  // With three ads, turns 0, 1, 2 and 3 give acid 7, 8, 9 and 7 again.
  const Ad& ad = kAds[turn % std::size(kAds)];
  // The separators are written as entities because the addresses go straight into HTML attributes.
  std::string ids = "acid=" + std::to_string(ad.acid) + "&amp;mtpid=" + std::to_string(ad.mtpid);
  std::string link = std::string(base) + kAdLandingPath + "?" + ids + "&amp;ref=quorvine";
  std::string image = std::string(base) + kAdImagePath + "?" + ids + "&amp;w=" + std::to_string(kBannerWidth);
  return {200, "text/html; charset=utf-8",
          "<div class=\"ad\"><a href=\"" + link + "\"><img src=\"" + image +
              "\" alt=\"Advertisement\" width=\"" + std::to_string(kBannerWidth) + "\" height=\"" +
              std::to_string(kBannerHeight) + "\"/></a></div>\n"};
}

HttpAnswer adImage(const Query& query) {
  const Ad* ad = adOf(query);
  if (!ad) return {404, "text/plain", "no such ad"};
  // A new QImage has uninitialised pixels; the gradient fill has to cover the whole rectangle.
  QImage banner(kBannerWidth, kBannerHeight, QImage::Format_ARGB32);
  QPainter painter(&banner);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, kBannerWidth, 0);
  gradient.setColorAt(0, QColor::fromRgba(ad->from));
  gradient.setColorAt(1, QColor::fromRgba(ad->to));
  painter.fillRect(banner.rect(), gradient);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 200));
  // Acid 7 gives two dots, centred at x = 30 and 58; acid 9 gives four, the last at 114, well left
  // of the box that starts at 210.
  for (int i = 0; i < ad->acid - 5; ++i) painter.drawEllipse(QPoint(30 + 28 * i, kBannerHeight / 2), 9, 9);
  painter.drawRoundedRect(QRect(kBannerWidth - 110, 12, 96, 26), 6, 6);
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  banner.save(&buffer, "PNG");
  return {200, "image/png", png.toStdString()};
}

HttpAnswer adLandingPage(const Query& query) {
  const Ad* ad = adOf(query);
  if (!ad) return {404, "text/plain", "no such ad"};
  return html("Advertisement",
              "<h1>Ad " + std::to_string(ad->acid) +
                  "</h1><p>The stand-in ad network's landing page. Nothing is sold here.</p>");
}

HttpAnswer userAgentRedirect(std::string_view userAgent) {
  return {302, "text/plain", "see the user agent page",
          std::string(kUserAgentEchoPrefix) + percentEncode(userAgent)};
}

// A path equal to the prefix is accepted and shows an empty user agent, which is where an empty
// one is redirected.
HttpAnswer userAgentEcho(std::string_view path) {
  std::string_view prefix = kUserAgentEchoPrefix;
  if (path.substr(0, prefix.size()) != prefix) return {404, "text/plain", "not found"};
  return html("Browser", "<p>Your browser: " + htmlEscape(path.substr(prefix.size())) + "</p>");
}

HttpAnswer forgotPasswordPage() {
  return html("Forgot Password",
              "<h1>Forgot your password?</h1><p>This is the local stand-in service: it sends no e-mail. "
              "The seeded accounts and their passwords are listed in the project's README.</p>");
}

}  // namespace qv::service::pages
