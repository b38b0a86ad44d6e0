#include "app/frame/generate_button.h"

#include "app/frame/frame.h"

namespace qv::app {

namespace {
constexpr float kHeight = 30;
constexpr float kIcon = 25;
constexpr float kIconLeft = 2;
constexpr float kLabelGap = 2;
constexpr float kExtraWidth = 34;  // icon, the gaps beside it and the right margin
}  // namespace

GroupPtr generateButton(Directories& dirs, FontOffset& f, const std::string& font,
                        const std::string& imageName, const std::string& label) {
  auto group = Group::make();
  group->name = "generatedButton";

  auto text = Text::make(label, 0, 0, font, 14);
  text->setColor(rgb(255, 255, 255));
  text->setEmboss(rgb(100, 100, 100), rgb(50, 50, 50));

  auto body = RoundedRect::make(0, 0, text->width() + kExtraWidth, kHeight, 5);
  body->setFill(Paint::gradient(rgb(185, 185, 185), rgb(133, 133, 133)));
  body->setStroke(Paint::solid(rgb(10, 10, 10)), 1);
  group->insert(body);

  auto icon = Image::make(dirs, "assets/" + imageName, BaseDir::Resources, kIcon, kIcon);
  icon->setReferencePoint(Anchor::TopLeft);
  icon->setPosition(kIconLeft, (kHeight - kIcon) / 2);
  group->insert(icon);

  float iconCentre = kHeight / 2;
  f.setPosition(*text, kIconLeft + kIcon + kLabelGap, iconCentre - 1, Anchor::CenterLeft);
  group->insert(text);
  return group;
}

GroupPtr generateButton(Frame& frame, const std::string& imageName, const std::string& label) {
  return generateButton(frame.platform.directories, frame.look._f, frame.look.fontStandard, imageName, label);
}

}  // namespace qv::app
