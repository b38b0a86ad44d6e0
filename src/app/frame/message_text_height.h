#pragma once
// The height of a private message's text as a conversation row lays it out: `fontStandard` at
// size 14, wrapped at the screen's right edge less 90 points, with the fraction dropped. The store
// keeps it with polled text messages so the conversation lays out its rows without measuring.
#include <cstdint>
#include <string>

namespace qv::app {

class Frame;

int64_t privateMessageTextHeight(const Frame& frame, const std::string& text);

}  // namespace qv::app
