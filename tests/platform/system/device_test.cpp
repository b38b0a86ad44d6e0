/*
 * Checks what the app tells others about the phone it runs on: a persistent id, platform names,
 * status bar height and language. A Device is built from a profile and the path of its id file,
 * and the id belongs to the file, not to the profile or the object. Tests therefore build several
 * Devices over one path in a temporary directory.
 */
#include "platform/system/device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLocale>

#include "platform/system/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

TEST(DeviceTest, TheDeviceIdIsMadeOnceAndKept) {
  test::TempDir dir;
  std::string idFile = dir.file("deviceId.txt");
  std::string first = Device(DeviceProfile::named("android"), idFile).deviceId();
  EXPECT_EQ(first.size(), 32u);
  // A different profile over the same file must still give the first id.
  EXPECT_EQ(Device(DeviceProfile::named("ios"), idFile).deviceId(), first);
  struct stat st;
  ASSERT_EQ(::stat(idFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A damaged file gives a fresh id, kept from then on.
  ASSERT_TRUE(files::write(idFile, "garbage").ok());
  std::string second = Device(DeviceProfile(), idFile).deviceId();
  EXPECT_NE(second, first);
  EXPECT_EQ(Device(DeviceProfile(), idFile).deviceId(), second);
}

TEST(DeviceTest, PlatformFollowsTheProfile) {
  test::TempDir dir;
  struct Case {
    const char* profile;
    const char* platform;
    const char* kind;
    bool simulator;
  };
  for (auto c : {Case{"android", "Android", "android", false}, Case{"ios", "iPhone OS", "ios", false},
                 Case{"simulator", "Mac OS X", "simulator", true}}) {
    Device d(DeviceProfile::named(c.profile), dir.file("id"));
    EXPECT_EQ(d.platformName(), c.platform);
    EXPECT_EQ(d.deviceKind(), c.kind);
    EXPECT_EQ(d.isSimulator(), c.simulator);
    EXPECT_GT(d.statusBarHeight(), 0.f);
  }
  // 38 px on the 480-px-wide default phone is 38 * 320 / 480 content points.
  EXPECT_FLOAT_EQ(Device(DeviceProfile(), dir.file("id")).statusBarHeight(), 38.f * 320 / 480);
}

TEST(DeviceTest, LanguageCodeComesFromTheLocale) {
  test::TempDir dir;
  Device d(DeviceProfile(), dir.file("id"));
  // Qt's default locale is shared by the whole process, so it is put back at the end for later
  // tests. The Device was built before either change, which shows that languageCode() looks the
  // locale up when called.
  QLocale saved;
  QLocale::setDefault(QLocale("de_AT"));
  EXPECT_EQ(d.languageCode(), "de");
  // The C locale names no real language, and English is the fallback.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(d.languageCode(), "en");
  QLocale::setDefault(saved);
}

}  // namespace
}  // namespace qv
