#pragma once
// Moving between screens with the back history (`sceneHistory`). `mainScene` is the root: it never
// stands in the history, opening it empties the history, and going back from the bottom leads
// to it. A forward move slides the new screen in from the right, a backward one from the left,
// over `globalTransitionTime` (or 0 ms for an instant move).
//
//   sceneOpen(frame, kLoginScene, LoginParams{.wrongVersion = 1}, {.instant = true});
//   openDirectly(frame, kLoginScene);   // no history, no slide
#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv::app {

class Frame;

// One step of the back history.
struct HistoryEntry {
  std::string sceneName;
  nlohmann::json parameters;  // null when the screen was opened without parameters
};

// The back history, oldest first; the last entry is the top.
struct NavigationState {
  std::vector<HistoryEntry> sceneHistory;
};

// How sceneOpen moves: `noHistory` records no entry, `backward` slides in from the left and
// records no entry, `instant` moves in 0 ms.
struct OpenFlags {
  bool noHistory = false;
  bool backward = false;
  bool instant = false;
};

// Opens `sceneName` with `params` (null: none). Opening `mainScene` empties the history and is
// always backward.
void sceneOpen(Frame& frame, const std::string& sceneName, const nlohmann::json& params = nullptr,
               OpenFlags flags = {});

// The same with a screen's parameter record (anything with write()).
template <class P>
requires requires(const P& p) {
  { p.write() } -> std::convertible_to<nlohmann::json>;
}
void sceneOpen(Frame& frame, const std::string& sceneName, const P& params, OpenFlags flags = {}) {
  sceneOpen(frame, sceneName, nlohmann::json(params.write()), flags);
}

// Switches to `sceneName` at once, without a slide and without touching the history (the start,
// the launch, the sign-in and a refused poll move this way).
void openDirectly(Frame& frame, const std::string& sceneName, const nlohmann::json& params = nullptr);

template <class P>
requires requires(const P& p) {
  { p.write() } -> std::convertible_to<nlohmann::json>;
}
void openDirectly(Frame& frame, const std::string& sceneName, const P& params) {
  openDirectly(frame, sceneName, nlohmann::json(params.write()));
}

// Records an entry for `sceneName` without opening anything, so that Back later leads through it.
void sceneOpenSilent(Frame& frame, const std::string& sceneName, const nlohmann::json& params = nullptr);

// Goes back one step: to the entry under the top (dropping the top), or, with fewer than two
// entries, to `mainScene` (with `wasLogin` 0 and `skipSync` 1) with the history emptied.
void sceneBack(Frame& frame);

}  // namespace qv::app
