// uploadMedia, the media endpoint's image kinds and raw files, who may fetch what, and the sign-in
// image endpoint.
#include "service/clips.h"
#include "service/images.h"
#include "service_fixture.h"

namespace qv::service::testing {
namespace {

class MediaTest : public ServiceFixture {
 protected:
  // No reply or an HTTP status other than 200 gives a null value. Indexing that yields null again,
  // so a status comparison in the test fails cleanly instead of throwing.
  json uploaded(const Session& session, int mediaType, int privacy, const std::string& bytes,
                const std::string& duration = "") {
    httplib::Result result = upload(session, mediaType, privacy, bytes, duration);
    if (!result || result->status != 200) return json();
    return json::parse(result->body, nullptr, false);
  }
  // A null imagetype leaves the parameter out altogether, which asks for the picture in its main
  // size or for a clip's raw bytes.
  httplib::Result view(const Session& session, const std::string& mediaId, const char* imagetype) {
    httplib::Params params = {
        {"userid", std::to_string(session.userid)}, {"token", session.token}, {"mediaid", mediaId}};
    if (imagetype) params.emplace("imagetype", imagetype);
    return get(kMediaEndpoint, params);
  }
  // -1 stands for no reply at all, so a failed connection cannot be mistaken for an HTTP status
  // and the empty result is never dereferenced.
  static int statusOf(const httplib::Result& result) { return result ? result->status : -1; }
};

TEST_F(MediaTest, AnUploadedPictureIsServedInEachKind) {
  Session alice = signIn("alice");
  json reply = uploaded(alice, 1, 3, jpeg(300, 200));
  ASSERT_EQ(reply["status"], 1) << reply.dump();
  EXPECT_EQ(reply["datatype"], "uploadMedia");
  EXPECT_TRUE(reply["serverid"].is_number());
  EXPECT_TRUE(reply["uploadID"].is_string());
  EXPECT_EQ(reply["privacyType"], 3);
  EXPECT_EQ(reply["uploadType"], 1);
  EXPECT_EQ(reply["recordingDuration"], 0);
  std::string id = reply["uploadID"];

  // The source is 3:2, yet both thumbnails must be exact squares, while "main" and a request
  // without a kind keep 300 by 200.
  const std::pair<const char*, std::pair<int, int>> kinds[] = {
      {"thumb", {kThumbSize, kThumbSize}},
      {"highResThumb", {kHighResThumbSize, kHighResThumbSize}},
      {"main", {300, 200}},
      {nullptr, {300, 200}},
  };
  for (const auto& [kind, size] : kinds) {
    httplib::Result result = view(alice, id, kind);
    ASSERT_EQ(statusOf(result), 200) << (kind ? kind : "no kind");
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(pictureSize(result->body), size) << (kind ? kind : "no kind");
  }
}

TEST_F(MediaTest, APrivateUploadIsSeenByItsOwnerAndWhomItWasSentTo) {
  Session alice = signIn("alice");
  Session bob = signIn("bob");
  std::string id = uploaded(alice, 1, 3, jpeg(64, 64))["uploadID"];

  // The two codes keep different cases apart: a signed-in user who may not see the upload gets
  // 404, the same as for an unknown id, while a token that does not belong to the userid gets 403,
  // even if it is another user's valid one.
  EXPECT_EQ(statusOf(view(bob, id, "thumb")), 404);
  EXPECT_EQ(statusOf(view({bob.userid, alice.token}, id, "thumb")), 403);
  EXPECT_EQ(statusOf(view({alice.userid, ""}, id, "thumb")), 403);
  EXPECT_EQ(statusOf(get(kSignInImageEndpoint, {{"imageid", id}})), 404) << "not public";

  // Sending the id as a picture message is what opens the upload to bob: the same request gave him
  // 404 above and gives 200 below. Carol, who was not sent it, still gets 404.
  json sent =
      request(alice, "sendPrivateMessage", {{"recipient", bob.userid}, {"message", id}, {"messageType", 1}});
  ASSERT_EQ(sent["status"], 1) << sent.dump();
  EXPECT_EQ(statusOf(view(bob, id, "thumb")), 200);
  EXPECT_EQ(statusOf(view(signIn("carol"), id, "thumb")), 404);

  for (const char* badId : {"0", "../service.sqlite", "", "a b"})
    EXPECT_EQ(statusOf(view(alice, badId, "thumb")), 404) << badId;
}

TEST_F(MediaTest, TheSignInScreenGetsThumbnailsOfPublicPictures) {
  // This endpoint is called without userid or token, because no one has signed in yet at that
  // point; alice's profile picture is served, while the private upload in the test above was not.
  httplib::Result result = get(kSignInImageEndpoint, {{"imageid", profileImageOf("alice")}});
  ASSERT_EQ(statusOf(result), 200);
  EXPECT_EQ(pictureSize(result->body), std::make_pair(kThumbSize, kThumbSize));
}

TEST_F(MediaTest, AnAudioClipIsStoredAsSentAndTravelsInAMessage) {
  Session demo = signIn("demo");
  // The explicit length 12 is needed because the text starts with a zero byte, where a plain C
  // string would end: 4 bytes of size and 8 of "ftyp3gp4". The literal is split so that the "f" is
  // not read as another hex digit of \x18. With the 200 filler bytes the clip is 212 long.
  std::string clip = std::string(
                         "\0\0\0\x18"
                         "ftyp3gp4",
                         12) +
                     std::string(200, '\x7f');
  json reply = uploaded(demo, 2, 4, clip, "12");
  ASSERT_EQ(reply["status"], 1) << reply.dump();
  EXPECT_EQ(reply["recordingDuration"], 12);
  std::string id = reply["uploadID"];

  httplib::Result raw = view(demo, id, nullptr);
  ASSERT_EQ(statusOf(raw), 200);
  EXPECT_EQ(raw->body, clip);
  EXPECT_EQ(statusOf(view(demo, id, "thumb")), 404) << "a clip has no thumbnail";

  int64_t alice = userId("alice");
  // The newest id before sending serves as the private message cursor, so the poll below returns
  // the clip's message and nothing seeded.
  int64_t newest = db_->scalar(0, "SELECT MAX(id) FROM private_messages");
  ASSERT_EQ(request(demo, "sendPrivateMessage",
                    {{"recipient", alice}, {"message", id}, {"messageType", 3}})["status"],
            1);
  json messages = poll(demo, 0, newest, 0)["privatemessagedata"];
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["messagetype"], "3");
  EXPECT_EQ(messages[0]["recordingDuration"], 12);
  // The same id that was accepted as type 3 is refused as type 1: the service checks the message
  // type against the kind of the upload.
  EXPECT_EQ(request(demo, "sendPrivateMessage",
                    {{"recipient", alice}, {"message", id}, {"messageType", 1}})["status"],
            0)
      << "a clip is not a picture";
}

TEST_F(MediaTest, SeededClipsOfEveryKindAreServedToWhomTheyWereSent) {
  Session demo = signIn("demo");
  Session carol = signIn("carol");
  struct Case {
    const char* what;
    const char* sql;  // the message that carries the clip
    std::string magic;
    size_t at;
  };
  // Type numbers differ between tables: a voice clip is upload type 2 but private message type 3,
  // and room messages use 2 for audio and 3 for video. Room messages keep the media id before a
  // '|', hence the substr. The "ftyp" mark sits at offset 4, after the box's 4-byte size; an MP3
  // frame starts with 0xff.
  const Case cases[] = {
      {"AMR-NB voice message", "SELECT message FROM private_messages WHERE type = 3", "ftyp3g", 4},
      {"video message", "SELECT message FROM private_messages WHERE type = 4", "ftyp", 4},
      {"MP3 in a room",
       "SELECT substr(message, 1, instr(message, '|') - 1) FROM room_messages WHERE type = 2", "\xff", 0},
      {"video in a room",
       "SELECT substr(message, 1, instr(message, '|') - 1) FROM room_messages WHERE type = 3", "ftyp", 4},
  };
  for (const Case& c : cases) {
    Statement stmt = db_->query(c.sql);
    ASSERT_TRUE(stmt.step()) << c.what << " is seeded";
    std::string id = stmt.text(0);
    // The id is already copied into a string, so the statement can be reset; no read is then left
    // open on the database while the service answers the request below.
    stmt.reset();
    httplib::Result clip = view(demo, id, nullptr);
    ASSERT_EQ(statusOf(clip), 200) << c.what;
    EXPECT_GT(clip->body.size(), 1000u) << c.what;
    EXPECT_EQ(clip->body.substr(c.at, c.magic.size()), c.magic) << c.what;
    // The query text tells where the clip was sent. Carol may fetch one posted in a room, but gets
    // 404 for one from a private conversation she is not part of.
    bool roomClip = std::string(c.sql).find("room_messages") != std::string::npos;
    EXPECT_EQ(statusOf(view(carol, id, nullptr)), roomClip ? 200 : 404) << c.what << " seen by a third user";
  }
  EXPECT_GT(db_->scalar(0, "SELECT MIN(duration) FROM media WHERE type IN (2, 3)"), 0)
      << "clips carry durations";
  EXPECT_EQ(db_->scalar(0, "SELECT COUNT(DISTINCT privacy) FROM media"), 5) << "uploads of every privacy";
}

// Every video has thumbnails, made from its first frame: an uploaded one and the seeded ones. One
// whose bytes hold no frame is still stored, without them.
TEST_F(MediaTest, AVideoIsServedWithThumbnailsOfItsFirstFrame) {
  Session demo = signIn("demo");
  Clip clip = makeClip(ClipKind::Mp4, 0);
  ASSERT_FALSE(clip.bytes.empty()) << "GStreamer makes the test video";
  std::string uploadedVideo = uploaded(demo, 3, 1, clip.bytes, "4")["uploadID"];
  ASSERT_FALSE(uploadedVideo.empty());
  Statement seeded =
      db_->query("SELECT substr(message, 1, instr(message, '|') - 1) FROM room_messages WHERE type = 3");
  ASSERT_TRUE(seeded.step());
  const std::string seededVideo = seeded.text(0);
  seeded.reset();
  for (const std::string& id : {uploadedVideo, seededVideo}) {
    const std::pair<const char*, int> kinds[] = {{"thumb", kThumbSize}, {"highResThumb", kHighResThumbSize}};
    for (const auto& [kind, side] : kinds) {
      httplib::Result result = view(demo, id, kind);
      ASSERT_EQ(statusOf(result), 200) << id << " " << kind;
      EXPECT_EQ(result->get_header_value("Content-Type"), "image/jpeg");
      EXPECT_EQ(pictureSize(result->body), std::make_pair(side, side)) << kind;
    }
    EXPECT_EQ(statusOf(view(demo, id, nullptr)), 200) << "the video itself";
  }
  std::string noFrame = uploaded(demo, 3, 1, std::string(500, 'v'), "3")["uploadID"];
  ASSERT_FALSE(noFrame.empty());
  EXPECT_EQ(statusOf(view(demo, noFrame, "thumb")), 404);
}

TEST_F(MediaTest, BadUploadsAreRefused) {
  Session demo = signIn("demo");
  // Counted before the bad uploads and compared after them. The wrong-token case also uses demo's
  // userid, so a row stored by it would show in this count as well.
  int64_t stored = db_->scalar(0, "SELECT COUNT(*) FROM media WHERE owner = ?1", demo.userid);
  struct Case {
    const char* what;
    Session session;
    int mediaType;
    int privacy;
    std::string bytes;
    std::string duration;
  };
  // The cases on privacy, media type and token send a real JPEG, so a refusal there comes from the
  // named field and not from the bytes.
  const Case cases[] = {
      {"not a picture", demo, 1, 1, "plain text, not a JPEG", ""},
      {"an empty file", demo, 1, 1, "", ""},
      {"privacy 9", demo, 1, 9, jpeg(8, 8), ""},
      {"media type 4", demo, 4, 1, jpeg(8, 8), ""},
      {"audio without a duration", demo, 2, 4, "clip", ""},
      {"a negative duration", demo, 3, 1, "clip", "-3"},
      {"a wrong token", {demo.userid, "nope"}, 1, 1, jpeg(8, 8), ""},
  };
  for (const Case& c : cases) {
    json reply = uploaded(c.session, c.mediaType, c.privacy, c.bytes, c.duration);
    EXPECT_EQ(reply["status"], 0) << c.what << ": " << reply.dump();
    EXPECT_TRUE(reply["failureReason"].is_string()) << c.what;
  }
  EXPECT_EQ(db_->scalar(0, "SELECT COUNT(*) FROM media WHERE owner = ?1", demo.userid), stored)
      << "nothing stored";
}

}  // namespace
}  // namespace qv::service::testing
