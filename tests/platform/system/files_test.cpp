#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/system/credentials.h"
#include "platform/system/directories.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// Gives the permission bits without the file type, or 0 when stat fails, so a missing path cannot
// match an expected 0700 or 0600.
unsigned modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(FilesTest, WriteReplacesWholeAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  std::string p = dir.file("globalOptions_104.json");
  EXPECT_FALSE(files::exists(p));
  EXPECT_EQ(files::size(p), -1);
  EXPECT_FALSE(files::read(p).ok());
  ASSERT_TRUE(files::write(p, std::string("first, a longer content")).ok());
  // The length is passed because the literal holds a NUL: 3 + 1 + 5 = 9 bytes. It is also shorter
  // than the first content, so leftovers of that would show in the read and in the size.
  ASSERT_TRUE(files::write(p, std::string("two\0bytes", 9)).ok());
  EXPECT_EQ(files::read(p).value(), std::string("two\0bytes", 9));
  EXPECT_EQ(files::size(p), 9);
  EXPECT_TRUE(files::accessTime(p).has_value());
  // An exact listing, so a temporary file left beside the target would fail here.
  EXPECT_EQ(files::list(dir.path()), std::vector<std::string>{"globalOptions_104.json"});
  // write() does not create a missing parent directory.
  EXPECT_FALSE(files::write(dir.file("missing/x"), "x").ok());
}

// Every file the app makes is the user's alone, also one that replaces a file with wider rights
// and one that another writer fills by its name.
TEST(FilesTest, FilesAreMadeReadableByTheUserAlone) {
  test::TempDir dir;
  mode_t old = ::umask(0);  // no reliance on the umask
  Status written = files::write(dir.file("globalOptions_104.json"), "{}");
  ::umask(old);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(modeOf(dir.file("globalOptions_104.json")), 0600u);
  ASSERT_EQ(::chmod(dir.file("globalOptions_104.json").c_str(), 0644), 0);
  ASSERT_TRUE(files::write(dir.file("globalOptions_104.json"), "{\"a\":1}").ok());
  EXPECT_EQ(modeOf(dir.file("globalOptions_104.json")), 0600u);

  ASSERT_TRUE(files::createEmpty(dir.file("recording.3gp")).ok());
  EXPECT_EQ(modeOf(dir.file("recording.3gp")), 0600u);
  ASSERT_TRUE(files::write(dir.file("capture.part"), "old bytes").ok());
  ASSERT_EQ(::chmod(dir.file("capture.part").c_str(), 0644), 0);
  ASSERT_TRUE(files::createEmpty(dir.file("capture.part")).ok());
  EXPECT_EQ(modeOf(dir.file("capture.part")), 0600u);
  EXPECT_EQ(files::size(dir.file("capture.part")), 0);
  EXPECT_FALSE(files::createEmpty(dir.file("missing/x")).ok());
}

TEST(FilesTest, ListGivesSortedRegularFilesOnlyAndRemoveIsIdempotent) {
  test::TempDir dir;
  for (const char* n : {"b_thumb.jpg", "a.jpg", "c.3gp"}) ASSERT_TRUE(files::write(dir.file(n), n).ok());
  ASSERT_TRUE(files::makeDirectory(dir.file("sub/deeper")));
  EXPECT_TRUE(files::isDirectory(dir.file("sub/deeper")));
  // "sub" was made on the way to "deeper", so the private mode must hold for intermediate
  // directories too.
  EXPECT_EQ(modeOf(dir.file("sub")), 0700u);
  EXPECT_EQ(files::list(dir.path()), (std::vector<std::string>{"a.jpg", "b_thumb.jpg", "c.3gp"}));
  // A directory has no size here and gives the same -1 as a missing path.
  EXPECT_EQ(files::size(dir.file("sub")), -1);
  EXPECT_TRUE(files::remove(dir.file("a.jpg")));
  // The second call finds nothing and still succeeds: the result says that the file is gone, not
  // that this call deleted it.
  EXPECT_TRUE(files::remove(dir.file("a.jpg")));
  EXPECT_FALSE(files::exists(dir.file("a.jpg")));
  EXPECT_TRUE(files::list(dir.file("nowhere")).empty());
}

TEST(FilesTest, MoveToNeverOverwritesAnExistingFile) {
  test::TempDir dir;
  ASSERT_TRUE(files::write(dir.file("a"), "first").ok());
  ASSERT_TRUE(files::write(dir.file("b"), "second").ok());
  // A refused move must leave both sides as they were; the source is not lost.
  EXPECT_FALSE(files::moveTo(dir.file("a"), dir.file("b")).ok());
  EXPECT_EQ(files::read(dir.file("a")).value(), "first");
  EXPECT_EQ(files::read(dir.file("b")).value(), "second");
  ASSERT_TRUE(files::moveTo(dir.file("a"), dir.file("c")).ok());
  EXPECT_FALSE(files::exists(dir.file("a")));
  EXPECT_EQ(files::read(dir.file("c")).value(), "first");
  EXPECT_FALSE(files::moveTo(dir.file("missing"), dir.file("d")).ok());
}

// A producer fills a temporary file beside the target; replace() puts it in the target's place each
// time, the earlier file or none, and leaves nothing else behind.
TEST(FilesTest, ReplacePutsATemporaryFileOverTheEarlierOneEachTime) {
  test::TempDir dir;
  const std::string target = dir.file("newUploadImage.jpg");
  for (const char* content : {"first picture", "second", "third, the longest of them"}) {
    Result<std::string> tmp = files::makeTemporaryBeside(target, 0600);
    ASSERT_TRUE(tmp.ok()) << tmp.error().message;
    EXPECT_EQ(files::size(*tmp), 0);
    EXPECT_EQ(modeOf(*tmp), 0600u);
    ASSERT_TRUE(files::write(*tmp, content).ok());
    Status s = files::replace(*tmp, target);
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_EQ(files::read(target).value(), content);
    EXPECT_EQ(files::list(dir.path()), std::vector<std::string>{"newUploadImage.jpg"});
  }
  // Refusals leave both names as they were.
  EXPECT_FALSE(files::replace(dir.file("missing"), target).ok());
  ASSERT_TRUE(files::makeDirectory(dir.file("sub")));
  EXPECT_FALSE(files::replace(dir.file("sub"), target).ok());
  EXPECT_FALSE(files::replace(target, dir.file("sub")).ok());
  EXPECT_EQ(files::read(target).value(), "third, the longest of them");
  EXPECT_TRUE(files::isDirectory(dir.file("sub")));
  EXPECT_FALSE(files::makeTemporaryBeside(dir.file("missing/x")).ok());
}

TEST(CredentialsTest, DocumentsAreReadableByTheUserAlone) {
  test::TempDir dir;
  mode_t old = ::umask(0);  // the store must not rely on the umask
  CredentialsStore store(dir.file("credentials"));
  nlohmann::json saved = {{"userid", 7}, {"token", "secret"}, {"username", "demo"}};
  // The result is kept and asserted after the umask is restored, since a failing ASSERT returns
  // from the test and would leave the whole process with umask 0.
  Status s = store.write("userData.json", saved);
  ::umask(old);
  ASSERT_TRUE(s.ok()) << s.error().message;
  EXPECT_EQ(modeOf(dir.file("credentials")), 0700u);
  EXPECT_EQ(modeOf(dir.file("credentials/userData.json")), 0600u);
  EXPECT_EQ(store.read("userData.json"), saved);
  // Rewriting a document keeps it private.
  ASSERT_TRUE(store.write("userData.json", {{"userid", 8}}).ok());
  EXPECT_EQ(modeOf(dir.file("credentials/userData.json")), 0600u);
  EXPECT_TRUE(store.remove("userData.json"));
  EXPECT_FALSE(store.read("userData.json"));
}

// Rights widened since the store was written (by hand, a copy, an old version) are taken back at
// start, as are those of a data directory.
TEST(CredentialsTest, LooseModesAreTightenedAtStart) {
  test::TempDir dir;
  ASSERT_TRUE(files::makeDirectory(dir.file("credentials")));
  ASSERT_TRUE(files::write(dir.file("credentials/userData.json"), R"({"token":"t"})").ok());
  ASSERT_TRUE(files::write(dir.file("credentials/lastLogin.json"), "{}").ok());
  // chmod sets the bits exactly, where a mode given at creation would be narrowed by the umask.
  ASSERT_EQ(::chmod(dir.file("credentials").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(dir.file("credentials/userData.json").c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dir.file("credentials/lastLogin.json").c_str(), 0666), 0);
  CredentialsStore(dir.file("credentials")).tighten();
  EXPECT_EQ(modeOf(dir.file("credentials")), 0700u);
  EXPECT_EQ(modeOf(dir.file("credentials/userData.json")), 0600u);
  EXPECT_EQ(modeOf(dir.file("credentials/lastLogin.json")), 0600u);
  CredentialsStore(dir.file("none")).tighten();  // no store yet: nothing is made
  EXPECT_FALSE(files::exists(dir.file("none")));

  Directories d;
  ASSERT_TRUE(files::makeDirectory(dir.file("data")));
  ASSERT_EQ(::chmod(dir.file("data").c_str(), 0755), 0);
  // setCaches() is given a directory that already exists as 0755, so the mode has to be corrected
  // and not just chosen at creation.
  d.setCaches(dir.file("data"));
  EXPECT_EQ(d.path(BaseDir::Caches), dir.file("data"));
  EXPECT_EQ(modeOf(dir.file("data")), 0700u);
}

TEST(CredentialsTest, NamesThatCouldLeaveTheDirectoryAreRefused) {
  test::TempDir dir;
  CredentialsStore store(dir.file("credentials"));
  // Reads are refused as well as writes. Besides path parts, this rules out an empty name, a
  // leading dot and control characters.
  for (const char* bad : {"", "../escape.json", "a/b.json", ".hidden", "..", "x\n.json"}) {
    EXPECT_FALSE(store.write(bad, {{"a", 1}}).ok()) << bad;
    EXPECT_FALSE(store.read(bad)) << bad;
  }
  // This is where "../escape.json" would have landed, one level above the store.
  EXPECT_FALSE(files::exists(dir.file("escape.json")));
  ASSERT_TRUE(files::makeDirectory(dir.file("credentials")));
  ASSERT_TRUE(files::write(dir.file("credentials/lastLogin.json"), "not json").ok());
  // A document that does not parse reads the same as one that is absent.
  EXPECT_FALSE(store.read("lastLogin.json"));
}

}  // namespace
}  // namespace qv
