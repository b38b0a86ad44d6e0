#include "app/chatrooms/chatroom_fonts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/frame/frame.h"

namespace qv::app {

namespace {

// The object at `key` of the theme's chat room section, or null.
const nlohmann::json* themeFont(const nlohmann::json& theme, const char* key) {
  const nlohmann::json* font = &theme;
  for (const char* k : {"mainScene", "chatroom", key}) {
    if (!font->is_object() || !font->contains(k)) return nullptr;
    font = &font->at(k);
  }
  return font->is_object() ? font : nullptr;
}

Color themeColor(const nlohmann::json* font, Color fallback) {
  if (!font) return fallback;
  auto c = font->find("color");
  if (c == font->end() || !c->is_array() || c->size() < 3) return fallback;
  const nlohmann::json& a = *c;
  if (!a[0].is_number() || !a[1].is_number() || !a[2].is_number()) return fallback;
  // Fractions are cut and the result is clamped: 300 becomes 255, 12.7 becomes 12 and -4 becomes
  // 0.
  auto channel = [](const nlohmann::json& v) { return std::clamp(v.get<int>(), 0, 255); };
  return rgb(channel(a[0]), channel(a[1]), channel(a[2]));
}

ChatroomTextStyle themeStyle(const Frame& frame, const char* key, Color fallback) {
  ChatroomTextStyle style;
  style.font = frame.look.fontStandard;
  const nlohmann::json* font = themeFont(frame.look.globalTheme, key);
  if (font) {
    if (auto w = font->find("weight"); w != font->end() && *w == "bold") style.font = frame.look.fontBold;
    if (auto s = font->find("size"); s != font->end() && s->is_number() && s->get<double>() > 0)
      style.size = s->get<float>();
  }
  style.color = themeColor(font, fallback);
  return style;
}

}  // namespace

ChatroomTextStyle chatroomMessageStyle(const Frame& frame) {
  return themeStyle(frame, "messageFont", rgb(40, 40, 40));
}

ChatroomFonts chatroomFonts(const Frame& frame) {
  return {themeStyle(frame, "usernameFont", rgb(20, 98, 164)), chatroomMessageStyle(frame)};
}

}  // namespace qv::app
