/*
 * Turns the theme's JSON into two text styles without trusting its shape: each level and type is
 * checked before it is read, and a failed check leaves a default in place. The name's font, size
 * and colour are read here, whereas the message line takes its font and size from
 * chatroomMessageFont() and only its colour from the theme.
 */
#include "app/chatrooms/chatroom_fonts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/chatrooms/chatroom_row.h"
#include "app/frame/frame.h"

namespace qv::app {

namespace {

// The object at `key` of the theme's chat room section, or null.
const nlohmann::json* themeFont(const nlohmann::json& theme, const char* key) {
  static const auto kChatroom = "/mainScene/chatroom"_json_pointer;
  if (!theme.is_object() || !theme.contains(kChatroom)) return nullptr;
  const nlohmann::json& chatroom = theme.at(kChatroom);
  // The returned pointer leads into the theme itself, so it must not be kept beyond a change of
  // the theme.
  if (!chatroom.is_object() || !chatroom.contains(key) || !chatroom.at(key).is_object()) return nullptr;
  return &chatroom.at(key);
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

}  // namespace

ChatroomFonts chatroomFonts(const Frame& frame) {
  ChatroomFonts f;
  const nlohmann::json* name = themeFont(frame.look.globalTheme, "usernameFont");
  f.username.font = frame.look.fontStandard;
  if (name) {
    // A weight that is not a string simply compares unequal and leaves the standard font.
    if (auto w = name->find("weight"); w != name->end() && *w == "bold")
      f.username.font = frame.look.fontBold;
    if (auto s = name->find("size"); s != name->end() && s->is_number() && s->get<double>() > 0)
      f.username.size = s->get<float>();
  }
  f.username.color = themeColor(name, rgb(20, 98, 164));

  ChatroomMessageFont message = chatroomMessageFont(frame);
  f.message.font = message.font;
  f.message.size = message.size;
  f.message.color = themeColor(themeFont(frame.look.globalTheme, "messageFont"), rgb(40, 40, 40));
  return f;
}

}  // namespace qv::app
