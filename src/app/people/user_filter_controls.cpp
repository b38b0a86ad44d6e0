#include "app/people/user_filter_controls.h"

#include <string>
#include <vector>

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "platform/widgets/segmented_control.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/switch.h"

namespace qv::app {

namespace {

constexpr float kAgeNumberWidth = 50;  // room right of a slider for its age number
constexpr float kGap = 10;

std::shared_ptr<Text> label(Frame& frame, Group& parent, const std::string& text, const std::string& font,
                            float size, Color color, float x, float y, Anchor anchor) {
  auto t = Text::make(text, 0, 0, font, size);
  t->setColor(color);
  frame.look.textPlacement.setPosition(*t, x, y, anchor);
  parent.insert(t);
  return t;
}

std::shared_ptr<SegmentedControl> segments(Group& parent, const char* name,
                                           const std::vector<std::string>& labels, float left, float top,
                                           float width, int selected) {
  SegmentedControlOptions o;
  o.left = left;
  o.top = top;
  o.width = width;
  o.height = kSegmentedControlHeight;
  o.segments = labels;
  o.defaultSegment = selected;
  auto s = SegmentedControl::make(std::move(o));
  s->name = name;
  parent.insert(s);
  return s;
}

}  // namespace

FilterControls::FilterControls(Frame& frame, Group& parent, float left, float top, float width,
                               Color textColor, const FilterControlSettings& initial) {
  const std::string& bold = frame.look.fontBold;
  const std::string& standard = frame.look.fontStandard;
  float y = top;
  sex_ = segments(parent, kSexSegmentsName, {std::begin(kSexSegments), std::end(kSexSegments)}, left, y,
                  width, initial.sexSegment);
  y += kSegmentedControlHeight + kGap;

  auto ageRow = [&](const char* title, const char* sliderName, const char* textName, int& age,
                    std::shared_ptr<Slider>& slider, std::shared_ptr<Text>& number) {
    label(frame, parent, title, bold, 16, textColor, left, y, Anchor::TopLeft);
    y += 22;
    SliderOptions o;
    o.left = left;
    o.top = y;
    o.width = width - kAgeNumberWidth;
    number = label(frame, parent, "00", bold, 20, textColor, left + width - kAgeNumberWidth / 2,
                   y + Slider::kHeight / 2, Anchor::Center);
    number->name = textName;
    o.listener = [&age, n = number.get()](const SliderEvent& e) {
      age = ageFromSliderValue(e.value);
      n->setText(std::to_string(age));
    };
    slider = Slider::make(std::move(o));
    slider->name = sliderName;
    parent.insert(slider);
    y += Slider::kHeight + kGap;
  };
  ageRow("Minimum Age", kMinAgeSliderName, kMinAgeTextName, minAge_, minSlider_, minText_);
  ageRow("Maximum Age", kMaxAgeSliderName, kMaxAgeTextName, maxAge_, maxSlider_, maxText_);

  label(frame, parent, "Only Show Users That...", bold, 18, textColor, left, y, Anchor::TopLeft);
  y += 28;
  auto switchRow = [&](const char* text, const char* name) {
    label(frame, parent, text, standard, 16, textColor, left, y + Switch::kHeight / 2, Anchor::CenterLeft);
    SwitchOptions o;
    o.left = left + width - Switch::kWidth;
    o.top = y;
    auto s = Switch::make(frame.platform.loop, o);
    s->name = name;
    parent.insert(s);
    y += Switch::kHeight + 8;
    return s;
  };
  photo_ = switchRow("Have a Profile Photo", kUsersWithPhotoSwitch);
  online_ = switchRow("Are Currently Online", kUsersOnlineStatusSwitch);
  active_ = switchRow("Are Currently Active", kUsersActiveSwitch);
  y += 2;

  label(frame, parent, "Sort Users By...", bold, 18, textColor, left, y, Anchor::TopLeft);
  y += 28;
  sort_ = segments(parent, kSortSegmentsName, {std::begin(kSortSegments), std::end(kSortSegments)}, left, y,
                   width, initial.sortSegment);
  bottom_ = y + kSegmentedControlHeight;
  set(initial);
}

FilterControlSettings FilterControls::settings() const {
  FilterControlSettings s;
  s.sexSegment = sex_->selectedIndex();
  // The ages come from the fields, because the sliders work in positions from 0 to 100, not in
  // years.
  s.minAge = minAge_;
  s.maxAge = maxAge_;
  s.withPhoto = photo_->isOn();
  s.online = online_->isOn();
  s.active = active_->isOn();
  s.sortSegment = sort_->selectedIndex();
  return s;
}

void FilterControls::set(const FilterControlSettings& s) {
  sex_->setActiveSegment(s.sexSegment);
  sort_->setActiveSegment(s.sortSegment);
  // Ages and numbers are written directly, without relying on the slider listeners. An age of 30
  // puts its slider at 1785 / 86 = 20, which stands for 30 again.
  minAge_ = s.minAge;
  maxAge_ = s.maxAge;
  minSlider_->setValue(sliderValueFromAge(s.minAge));
  maxSlider_->setValue(sliderValueFromAge(s.maxAge));
  minText_->setText(std::to_string(s.minAge));
  maxText_->setText(std::to_string(s.maxAge));
  photo_->setState(s.withPhoto);
  online_->setState(s.online);
  active_->setState(s.active);
}

}  // namespace qv::app
