#pragma once
// Named screens with the lifecycle of the phone engine.
//
// Opening a screen B while A shows:
//   1. B.create(params) when B is not loaded (its view is built, hidden);
//   2. B.willEnter(params), B's view is shown at its start position;
//   3. A.exit(next = "B");
//   4. the slide runs for the given time (both views move; 0 ms is instant);
//   5. A.didExit(next = "B"), A's view is hidden; then B.enter(params).
// From step 3 on, B is the current screen. A slide moves B in by the content width while A moves
// out the other way; at the end both views sit at x = 0 and A's is hidden. A handler that opens
// another screen ends the move it was called from at that point.
// Removing a screen calls destroy(), cancels every handle in owned() at once (timers,
// transitions, requests), so no late callback reaches it, takes its view off the stage, and
// destroys the Scene object on the next turn of the loop (a screen may remove itself from inside
// its own handlers).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/transition.h"
#include "platform/display/stage.h"
#include "platform/loop/event_loop.h"

namespace qv {

class SceneManager;

// How a screen is entered: by a new opening, or by a move back to it (Back, or an opening that
// returns to it with the backward slide).
enum class SceneEntry { Open, Back };

class Scene {
 public:
  virtual ~Scene() = default;

  virtual void create(const nlohmann::json& params) { (void)params; }
  virtual void willEnter(const nlohmann::json& params) { (void)params; }
  virtual void enter(const nlohmann::json& params) { (void)params; }
  virtual void exit(const std::string& nextScene) { (void)nextScene; }
  virtual void didExit(const std::string& nextScene) { (void)nextScene; }
  virtual void destroy() {}

  // The screen's own group; everything the screen draws goes in it.
  Group& view() const { return *view_; }
  const GroupPtr& viewPtr() const { return view_; }
  const std::string& sceneName() const { return name_; }
  // How the latest move to this screen entered it; set before willEnter, kept until the next one.
  SceneEntry entry() const { return entry_; }
  bool enteredByBack() const { return entry_ == SceneEntry::Back; }
  SceneManager& scenes() const { return *manager_; }
  // Handles the screen owns; cancelled when the screen is removed.
  HandleBag& owned() { return owned_; }
  void own(Handle h) { owned_.add(std::move(h)); }

 protected:
  // Called right after exit(): the end of one visit (a base that keeps per-visit handles empties
  // them here).
  virtual void endVisit() {}

 private:
  friend class SceneManager;
  GroupPtr view_;
  std::string name_;
  SceneManager* manager_ = nullptr;
  SceneEntry entry_ = SceneEntry::Open;
  HandleBag owned_;
};

enum class SceneEffect {
  None,
  SlideLeft,   // the new screen comes in from the right (a forward move)
  SlideRight,  // the new screen comes in from the left (a backward move)
  Fade,        // the old screen fades out over the first half, the new one in over the second
};

struct SceneOptions {
  SceneEffect effect = SceneEffect::None;
  int64_t time = 0;
  nlohmann::json params;  // null when the screen is opened without parameters
  SceneEntry entry = SceneEntry::Open;
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  // A line for the console (the frame's console or stderr).
  using ConsoleFn = std::function<void(const std::string&)>;

  SceneManager(Stage& stage, EventLoop& loop, Transitions& transitions, ConsoleFn console = nullptr);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void registerScene(const std::string& name, Factory factory);
  bool isRegistered(const std::string& name) const;

  // Opens `name`. A name nobody registered writes a console line and changes nothing (false).
  // Opening the screen that shows does nothing. A move that starts while another slides
  // finishes the earlier one first.
  bool gotoScene(const std::string& name, SceneOptions options = {});
  // The showing screen's name ("" before the first), and the one being opened during a slide.
  std::string currentSceneName() const;
  Scene* currentScene() const;
  Scene* find(const std::string& name) const;
  bool isLoaded(const std::string& name) const { return find(name) != nullptr; }
  bool isTransitioning() const;

  // Builds a screen in the background without showing it (create only).
  bool loadScene(const std::string& name, const nlohmann::json& params = nullptr);
  // Removes one screen (not the showing one: that request is ignored).
  void removeScene(const std::string& name);
  // Removes every loaded screen but the showing one.
  void removeAll();

  // The content width the slides move by.
  float slideDistance() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv
