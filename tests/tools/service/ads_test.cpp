// The ad network stand-in read the way the client cuts its answer, the ad registration (checkAd)
// with the views and clicks noted against it, and the user agent and forgot-password pages.
#include <QImage>

#include "service/pages.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

// The text after the first `marker`, from `skip` characters on, up to `end` less `less` characters;
// "&amp;" made "&" as the client does.
std::string cut(const std::string& text, const std::string& marker, size_t skip, const std::string& end,
                size_t less) {
  size_t start = text.find(marker);
  if (start == std::string::npos) return {};
  // Moves past the marker and then past `skip` characters, such as the quote that opens an
  // attribute.
  start += marker.size() + skip;
  size_t stop = text.find(end, start);
  // The second test guards the unsigned subtraction below: with fewer than `less` characters
  // before the end marker, the length would wrap round to a huge number.
  if (stop == std::string::npos || stop < start + less) return {};
  std::string value = text.substr(start, stop - less - start);
  // Keeps the "&" and erases the four characters "amp;" after it, so "a=1&amp;b=2" becomes
  // "a=1&b=2". Each pass shortens the text, so the loop ends.
  for (size_t at; (at = value.find("&amp;")) != std::string::npos;) value.erase(at + 1, 4);
  return value;
}

struct ParsedAd {
  std::string acid, mtpid, image, link;
};

// The numbers trim the quoting: for <img src="X" alt= one character is skipped in front and two
// dropped behind (quote and space), for href="Y"> one on each side. A part that isn't found is
// left empty.
ParsedAd parseAd(const std::string& answer) {
  return {cut(answer, "acid=", 0, "&", 0), cut(answer, "mtpid=", 0, "&", 0),
          cut(answer, "<img src=", 1, "alt=", 2), cut(answer, "href=", 1, ">", 1)};
}

class AdsTest : public ServiceFixture {
 protected:
  httplib::Result getUrl(const std::string& url) {
    std::string prefix = "http://127.0.0.1:" + std::to_string(port()) + "/";
    EXPECT_EQ(url.rfind(prefix, 0), 0u) << url << " is on the stand-in";
    // One less than the prefix keeps its last "/", since the client is given a path that starts
    // with a slash.
    return client_->Get(url.substr(prefix.size() - 1));
  }
  int port() const { return port_; }
  // Posts a plain form body, not an enveloped request. A failed request or a status other than 200
  // gives null, and a body that is not JSON gives a discarded value instead of an exception.
  json checkAd(const std::string& body) {
    httplib::Result result = client_->Post(kCheckAdEndpoint, body, "application/x-www-form-urlencoded");
    if (!result || result->status != 200) return json();
    return json::parse(result->body, nullptr, false);
  }
};

TEST_F(AdsTest, TheAdNetworkAnswersWhatTheClientCutsOutAndServesItsImage) {
  Session demo = signIn("demo");
  std::set<std::string> seen;
  for (int turn = 0; turn < 3; ++turn) {
    httplib::Result answer =
        client_->Get("/getAd?APID=&AUID=127.0.0.1&UA=Mozilla/5.0 (X11)&UIP=127.0.0.1&age=24&gender=M&zip=");
    ASSERT_TRUE(answer && answer->status == 200);
    ParsedAd ad = parseAd(answer->body);
    ASSERT_FALSE(ad.acid.empty() || ad.mtpid.empty()) << answer->body;
    EXPECT_TRUE(std::all_of(ad.acid.begin(), ad.acid.end(), ::isdigit)) << ad.acid;
    EXPECT_EQ(ad.image.find("&amp;"), std::string::npos);
    EXPECT_NE(ad.image.find('&'), std::string::npos) << "the test covers the &amp; rule";
    // Both ids joined make one key, so three turns must give three different keys.
    seen.insert(ad.acid + ad.mtpid);

    httplib::Result image = getUrl(ad.image);
    ASSERT_TRUE(image && image->status == 200) << ad.image;
    QImage banner = QImage::fromData(QByteArray::fromStdString(image->body), "PNG");
    EXPECT_GT(banner.width(), banner.height()) << "a banner picture";
    httplib::Result landing = getUrl(ad.link);
    ASSERT_TRUE(landing);
    EXPECT_EQ(landing->status, 200) << ad.link;

    std::string sentImage = ad.image;
    // A bare "&" would end the imgURL field early, so "x?a=1&b=2" travels as "x?a=1AMP987AMPb=2".
    // The service has to turn it back, which the stored address below shows. The replacement holds
    // no "&", so the loop ends.
    for (size_t at; (at = sentImage.find('&')) != std::string::npos;) sentImage.replace(at, 1, "AMP987AMP");
    json registered = checkAd("userid=" + std::to_string(demo.userid) + "&acid=" + ad.acid +
                              "&mtpid=" + ad.mtpid + "&imgURL=" + sentImage);
    ASSERT_TRUE(registered["refreshTime"].is_number()) << registered.dump();
    EXPECT_GT(registered["refreshTime"], 0);
    ASSERT_TRUE(registered["adID"].is_number());
    Statement stored =
        db_->query("SELECT image_url FROM ads WHERE id = ?1", registered["adID"].get<int64_t>());
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.text(0), ad.image) << "stored with its & again";
    // Done with the row before the next requests make the service write to the same database.
    stored.reset();

    json view = request(demo, "adView", {{"adID", registered["adID"]}, {"viewedScene", "mainScene"}});
    json click = request(demo, "adClick", {{"adID", registered["adID"]}, {"clickedScene", "viewProfile"}});
    EXPECT_EQ(view["status"], 1) << view.dump();
    EXPECT_EQ(click["status"], 1) << click.dump();
  }
  EXPECT_EQ(seen.size(), 3u) << "the network hands out ads in turn";
  // Three turns with one view and one click each make six events.
  EXPECT_EQ(db_->scalar(0, "SELECT COUNT(*) FROM ad_events"), 6);
}

TEST_F(AdsTest, BadAdRegistrationsAndNotesAreRefused) {
  Session demo = signIn("demo");
  std::string user = "userid=" + std::to_string(demo.userid);
  // Apart from the last body, which is no form at all, each one has a single thing wrong, named by
  // its label.
  const std::pair<const char*, std::string> forms[] = {
      {"no user", "acid=7&mtpid=42&imgURL=http://127.0.0.1/x.png"},
      {"unknown user", "userid=9999&acid=7&mtpid=42&imgURL=http://127.0.0.1/x.png"},
      {"ids with markup", user + "&acid=<7>&mtpid=42&imgURL=http://127.0.0.1/x.png"},
      {"no image", user + "&acid=7&mtpid=42"},
      {"a file address", user + "&acid=7&mtpid=42&imgURL=file:///etc/passwd"},
      {"not a form", "\x01\x02\x03"},
  };
  for (const auto& [what, body] : forms) expectRefused(checkAd(body), what);

  // In turn: an ad number that was never handed out, the number sent as text, a missing scene, and
  // a scene of 65 characters.
  const std::pair<const char*, json> notes[] = {
      {"adView", {{"adID", 9999}, {"viewedScene", "mainScene"}}},
      {"adView", {{"adID", "1"}, {"viewedScene", "mainScene"}}},
      {"adClick", {{"adID", 1}}},
      {"adClick", {{"adID", 1}, {"clickedScene", std::string(65, 'x')}}},
  };
  for (const auto& [subaction, fields] : notes)
    expectRefused(request(demo, subaction, fields), fields.dump());
}

TEST_F(AdsTest, TheUserAgentPageEndsAtAnAddressCarryingTheAgentAndTheOtherPageIsPlain) {
  const std::string agent = "Mozilla/5.0 (Linux; Android 13) <Quorvine> \"1.0\"";
  httplib::Result redirect = client_->Get(pages::kUserAgentPath, httplib::Headers{{"User-Agent", agent}});
  ASSERT_TRUE(redirect);
  // The redirect is not followed, so its status and address can be checked here; the test fetches
  // the target itself further down.
  EXPECT_EQ(redirect->status, 302);
  std::string location = redirect->get_header_value("Location");
  ASSERT_EQ(location.rfind("/api/", 0), 0u) << location;
  // Dropping five characters removes "/api/". The false leaves a "+" as it is, so a space in the
  // agent has to arrive as "%20" to match.
  EXPECT_EQ(httplib::detail::decode_url(location.substr(5), false), agent)
      << "the address after \"/api/\" is the agent, percent-encoded";

  httplib::Result page = client_->Get(location);
  ASSERT_TRUE(page && page->status == 200);
  // The agent comes from the request, so its angle brackets must reach the page as entities and
  // not as a tag.
  EXPECT_NE(page->body.find("&lt;Quorvine&gt;"), std::string::npos) << "shown, escaped";
  EXPECT_EQ(page->body.find("<Quorvine>"), std::string::npos);

  httplib::Result forgot = client_->Get(pages::kForgotPasswordPath);
  ASSERT_TRUE(forgot && forgot->status == 200);
  EXPECT_NE(forgot->get_header_value("Content-Type").find("text/html"), std::string::npos);
}

}  // namespace
}  // namespace qv::service::testing
