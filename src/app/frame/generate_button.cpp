#include "app/frame/generate_button.h"

#include "app/frame/frame.h"

namespace qv::app {

namespace {
constexpr float kHeight = 30;
constexpr float kIcon = 25;
// With the default layout the label starts at 2 + 25 + 2 = 29, which leaves 5 at its right.
constexpr float kExtraWidth = 34;  // icon, the gaps beside it and the right margin
}  // namespace

std::shared_ptr<RoundedRect> buttonBody(float left, float top, float w, float h) {
  auto body = RoundedRect::make(left, top, w, h, 5);
  body->setFill(Paint::gradient(rgb(185, 185, 185), rgb(133, 133, 133)));
  body->setStroke(Paint::solid(rgb(10, 10, 10)), 1);
  return body;
}

GroupPtr generateButton(Directories& dirs, FontOffset& f, const std::string& font,
                        const std::string& imageName, const std::string& label, ButtonLayout layout) {
  auto group = Group::make();
  group->name = "generatedButton";

  auto text = Text::make(label, 0, 0, font, 14);
  text->setColor(rgb(255, 255, 255));
  text->setEmboss(rgb(100, 100, 100), rgb(50, 50, 50));

  // A width of 0 or less counts as not fixed: a label 60 wide then gets a body of 94.
  group->insert(buttonBody(0, 0, layout.width > 0 ? layout.width : text->width() + kExtraWidth, kHeight));

  auto icon = Image::make(dirs, "assets/" + imageName, BaseDir::Resources, kIcon, kIcon);
  icon->setReferencePoint(Anchor::TopLeft);
  // The icon keeps (30 - 25) / 2 = 2.5 above and below it.
  icon->setPosition(layout.iconLeft, (kHeight - kIcon) / 2);
  group->insert(icon);

  float iconCentre = kHeight / 2;
  f.setPosition(*text, layout.iconLeft + kIcon + layout.labelGap, iconCentre - 1, Anchor::CenterLeft);
  group->insert(text);
  return group;
}

GroupPtr generateButton(Frame& frame, const std::string& imageName, const std::string& label,
                        ButtonLayout layout) {
  return generateButton(frame.platform.directories, frame.look.textPlacement, frame.look.fontStandard,
                        imageName, label, layout);
}

}  // namespace qv::app
