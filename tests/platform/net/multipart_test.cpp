/*
 * Checks the exact bytes of a multipart form body and the cases in which building one fails. Parts
 * go into the builder in order, and build() returns either the body with its content type or an
 * error.
 */
#include "platform/net/multipart.h"

#include <gtest/gtest.h>

#include "platform/system/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(MultipartTest, FieldsInOrderThenTheFileWithTypeAndName) {
  test::TempDir dir;
  std::string image = dir.file("newUploadImage.jpg");
  // The explicit length keeps the NUL inside the data, where a plain C string would end. It also
  // takes in the literal's own terminator: 14 written bytes and one more make 15.
  ASSERT_TRUE(files::write(image, std::string("\xff\xd8jpeg\r\n\0bytes", 15)).ok());
  MultipartBuilder b("BOUNDARY");
  b.addField("userid", "7").addField("subaction", "uploadMedia");
  b.addFile("fileData", image, "image/jpeg", "newUploadImage.jpg");
  auto body = b.build();
  ASSERT_TRUE(body.ok()) << body.error().message;
  EXPECT_EQ(body->contentType, "multipart/form-data; boundary=BOUNDARY");
  std::string want =
      "--BOUNDARY\r\nContent-Disposition: form-data; name=\"userid\"\r\n\r\n7\r\n"
      "--BOUNDARY\r\nContent-Disposition: form-data; name=\"subaction\"\r\n\r\nuploadMedia\r\n"
      "--BOUNDARY\r\nContent-Disposition: form-data; name=\"fileData\"; filename=\"newUploadImage.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n\r\n" +
      std::string("\xff\xd8jpeg\r\n\0bytes", 15) + "\r\n--BOUNDARY--\r\n";
  EXPECT_EQ(body->body, want);

  // The body holds the bytes of the moment it was built.
  ASSERT_TRUE(files::write(image, "overwritten").ok());
  EXPECT_EQ(body->body, want);
}

TEST(MultipartTest, FailsOnAnUnreadableFileOrABoundaryInsideAPart) {
  test::TempDir dir;
  auto missing = MultipartBuilder().addFile("fileData", dir.file("none.3gp"), "audio/3gp", "x.3gp").build();
  ASSERT_FALSE(missing.ok());
  // The error names the form field, so a caller can tell which part failed.
  EXPECT_NE(missing.error().message.find("fileData"), std::string::npos);
  // The value contains "--XX", the delimiter of boundary XX, which a receiver would take for the
  // end of the part.
  EXPECT_FALSE(MultipartBuilder("XX").addField("a", "--XX--").build().ok());
  // Random boundaries differ between bodies.
  EXPECT_NE(MultipartBuilder().boundary(), MultipartBuilder().boundary());
}

}  // namespace
}  // namespace qv
