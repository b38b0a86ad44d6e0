#pragma once
// Moving between screens with the back history (`sceneHistory`). `mainScene` is the root: it never
// stands in the history, opening it empties the history, and going back from the bottom leads
// to it. A forward move slides the new screen in from the right, a backward one from the left,
// over `globalTransitionTime` (or 0 ms for an instant move).
#include <nlohmann/json.hpp>
#include <string>

namespace qv::app {

class Frame;

// Opens `sceneName` with `params` (null: none). The flags count as set only when they are 1:
// `noHistory` records no entry, `backward` slides in from the left and records no entry,
// `instant` moves in 0 ms. Opening `mainScene` empties the history and is always backward.
void sceneOpen(Frame& frame, const std::string& sceneName, const nlohmann::json& params = nullptr,
               int noHistory = 0, int backward = 0, int instant = 0);

// Records an entry for `sceneName` without opening anything, so that Back later leads through it.
void sceneOpenSilent(Frame& frame, const std::string& sceneName, const nlohmann::json& params = nullptr);

// Goes back one step: to the entry under the top (dropping the top), or, with fewer than two
// entries, to `mainScene` (with `wasLogin` 0 and `skipSync` 1) with the history emptied.
void sceneBack(Frame& frame);

}  // namespace qv::app
