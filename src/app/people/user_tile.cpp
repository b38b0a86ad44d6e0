#include "app/people/user_tile.h"

#include "app/frame/frame.h"
#include "app/frame/image_queue.h"
#include "app/messaging/online_status_dot.h"

namespace qv::app {

namespace {

constexpr float kBarHeight = 20;
constexpr float kDotInset = 4;
constexpr float kDotSize = 6;
constexpr float kNameGap = 3;
constexpr float kNameSize = 10;
constexpr StatusDotTints kGridTints{rgb(71, 158, 255), rgb(100, 240, 100), rgb(255, 25, 25)};

}  // namespace

void drawUserTile(Frame& frame, Group& row, const UserTile& tile, float left, float side,
                  std::function<void(int64_t userid)> touched) {
  // The picture sits in a group of its own, so that the swap of a downloaded picture keeps the
  // touch listener.
  auto picture = Group::make();
  picture->name = kUserTilePicture;
  row.insert(picture);
  ImageSource src = loadImage(frame, tile.profileimageid, "thumb");
  auto img = Image::make(frame.platform.directories, src.file, src.dir, side, side);
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(left, 0);
  picture->insert(img);
  if (src.downloading()) imageReplacement(frame, tile.profileimageid, "thumb", img);
  picture->setTouchListener([touched = std::move(touched), id = tile.userid](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began && touched) touched(id);
    return false;
  });

  const float barTop = side - kBarHeight;
  const float barMiddle = barTop + kBarHeight / 2;
  auto bar = Rect::make(left, barTop, side, kBarHeight);
  bar->name = kUserTileBar;
  bar->setFillColor(rgb(0, 0, 0));
  bar->setAlpha(0.75f);
  row.insert(bar);

  auto dot = onlineStatusDot(frame, tile.onlineStatus, tile.isIdle, kGridTints);
  dot->setSize(kDotSize, kDotSize);
  dot->setReferencePoint(Anchor::Center);
  dot->setPosition(left + kDotInset + kDotSize / 2, barMiddle);
  dot->name = kUserTileDot;
  row.insert(dot);

  auto name = Text::make(tile.username, 0, 0, frame.look.fontStandard, kNameSize);
  name->name = kUserTileName;
  name->setColor(rgb(255, 255, 255));
  frame.look.textPlacement.setPosition(*name, left + kDotInset + kDotSize + kNameGap, barMiddle,
                                       Anchor::CenterLeft);
  row.insert(name);
}

}  // namespace qv::app
