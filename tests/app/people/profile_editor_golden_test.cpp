// The profile editor as a user sees it, from the seeded `demo` profile with a two-line message:
// the four sections, and the same with the age and sex picker open.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/frame/image_cache.h"
#include "profile_editor_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

using ProfileEditorGolden = ProfileEditorTest;

TEST_F(ProfileEditorGolden, TheSectionsWithATwoLineMessageWithAndWithoutThePicker) {
  // demo's seeded profile, with a message long enough for two lines and its picture in the cache.
  GlobalUser& u = f.session.globalUser;
  u.profileimageid = "demoPicture1";
  u.profileMessage = "Trying out Quorvine. Ask me about the best hiking trails and coffee around Portland.";
  u.profileLocation = "Portland, OR";
  u.profileAge = 24;
  u.profileSex = 1;
  QImage picture(200, 200, QImage::Format_RGB32);
  QPainter p(&picture);
  p.fillRect(picture.rect(), QColor(70, 130, 180));
  p.setBrush(QColor(250, 220, 120));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPoint(100, 80), 45, 45);
  p.drawEllipse(QPoint(100, 230), 80, 80);
  p.end();
  ASSERT_TRUE(
      picture.save(QString::fromStdString(h.cachesPath(imageCacheFileName("demoPicture1", "highResThumb")))));
  open();
  ASSERT_GT(sections().bodyText(ProfileSection::Message)->height(),
            1.5f * sections().bodyText(ProfileSection::AgeSex)->height());
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("people/profile_editor.png"), 8, 0.002));

  edit(ProfileSection::AgeSex);
  ASSERT_NE(scene().picker(), nullptr);
  EXPECT_TRUE(
      test::comparePng(h.app().render(), test::goldenPath("people/profile_editor_picker.png"), 8, 0.002));
}

// The zip code sheet over the editor, with the number pad its field asks for.
TEST_F(ProfileEditorGolden, TheZipCodeSheetWithTheNumberPad) {
  open();
  edit(ProfileSection::Location);
  ASSERT_NE(scene().textSheet(), nullptr);
  scene().textSheet()->field()->setText("972");
  h.advance(1000);
  EXPECT_TRUE(test::comparePng(h.app().render(), test::goldenPath("people/profile_editor_zip.png"), 8, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
