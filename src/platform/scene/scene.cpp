/*
 * Keeps screens by name, builds them from registered factories and moves the stage from one to the
 * next, at once or with a slide or fade. gotoScene ends a running animation and calls start, which
 * builds the screen if needed, calls willEnter, switches current and tells the old screen to exit;
 * complete then calls didExit, hides the old view and calls enter. Handlers may call back into the
 * manager, so the code compares its move number with moves and looks screens up again after them.
 * Removed screens stay alive in dying until the event loop's next turn.
 */
#include "platform/scene/scene.h"

#include <iostream>
#include <optional>
#include <vector>

namespace qv {

struct SceneManager::Impl {
  // What complete needs once the animation ends; params is a copy because the caller's options are
  // gone by then.
  struct Slide {
    std::string from, to;
    nlohmann::json params;
    SceneEffect effect;
    uint64_t move;
    Handle inMove, outMove;
  };

  Impl(SceneManager& o, Stage& s, EventLoop& l, Transitions& t, ConsoleFn c)
      : owner(o), stage(s), loop(l), transitions(t), console(std::move(c)), layer(s.scenesLayer()) {}

  ~Impl() {
    slide.reset();
    // The callback captures this, so it must not run after destruction.
    reap.cancel();
    for (auto& [name, scene] : scenes) scene->view().removeSelf();
  }

  SceneManager& owner;
  Stage& stage;
  EventLoop& loop;
  Transitions& transitions;
  ConsoleFn console;
  GroupPtr layer;  // kept, so that the views' parent outlives them
  std::map<std::string, Factory> factories;
  std::map<std::string, std::unique_ptr<Scene>> scenes;
  std::string current;
  // Counts the moves begun; a handler that opens another screen makes the running move stop
  // where it stands.
  uint64_t moves = 0;
  std::optional<Slide> slide;
  // Removed screens, destroyed on the next turn (a screen may remove itself from its own handler).
  std::vector<std::unique_ptr<Scene>> dying;
  Handle reap;

  void say(const std::string& line) {
    if (console)
      console(line);
    else
      std::cerr << line << std::endl;
  }

  Scene* find(const std::string& name) const {
    auto it = scenes.find(name);
    return it == scenes.end() ? nullptr : it->second.get();
  }

  bool registered(const std::string& name, const char* what) {
    if (factories.count(name)) return true;
    say(std::string(what) + ": no screen is registered under the name \"" + name + "\"");
    return false;
  }

  // Builds the screen with its view hidden and calls create; null when it is gone afterwards.
  Scene* build(const std::string& name, const nlohmann::json& params) {
    // Callers check registered first: operator[] would add an empty factory for an unknown name,
    // and calling that throws.
    std::unique_ptr<Scene> s = factories[name]();
    if (!s) {
      say("gotoScene: the factory of \"" + name + "\" made no screen");
      return nullptr;
    }
    s->name_ = name;
    s->manager_ = &owner;
    s->view_ = Group::make();
    s->view_->name = name;
    // Stays hidden until start shows it, so a screen made ahead by loadScene is not seen.
    s->view_->setVisible(false);
    layer->insert(s->view_);
    Scene* p = s.get();
    // Stored before create runs, so that create can already find or remove its own screen. A
    // removed one waits in dying, which keeps p valid during the call.
    scenes[name] = std::move(s);
    p->create(params);
    return find(name) == p ? p : nullptr;
  }

  // False when the screen could not be made.
  bool start(const std::string& name, const SceneOptions& opt) {
    uint64_t move = ++moves;
    Scene* b = find(name);
    if (!b) {
      b = build(name, opt.params);
      if (!b) return false;
      // create opened another screen; that newer move stands and this one ends without a failure.
      if (move != moves) return true;
    }
    bool instant = opt.effect == SceneEffect::None || opt.time <= 0;
    float d = owner.slideDistance();
    // With a width of 320, SlideLeft brings the new view from 320 to 0 while the old one goes from
    // 0 to -320; SlideRight mirrors this.
    float startX = opt.effect == SceneEffect::SlideLeft ? d : opt.effect == SceneEffect::SlideRight ? -d : 0;
    GroupPtr view = b->viewPtr();
    layer->insert(view);  // on top of the screen it covers
    view->setX(instant ? 0 : startX);
    if (!instant && opt.effect == SceneEffect::Fade) view->setAlpha(0);
    view->setVisible(true);
    b->entry_ = opt.entry;
    b->willEnter(opt.params);
    // willEnter may have opened another screen or removed this one. If the view is still there but
    // not current, it is hidden again, as it was shown just above.
    if (move != moves || find(name) != b) {
      if (find(name) == b && current != name) view->setVisible(false);
      return true;
    }

    std::string prev = current;
    // Switched before exit is called, so the old screen's handlers see the new name and may remove
    // the old screen, which remove refuses for the current one.
    current = name;
    if (Scene* a = find(prev)) {
      a->exit(name);
      a->endVisit();
    }
    if (move != moves) return true;

    if (instant) {
      complete(prev, name, opt.params, opt.effect, move);
      return true;
    }
    slide = Slide{prev, name, opt.params, opt.effect, move, {}, {}};
    // Looked up again, since exit may have removed the old screen.
    Scene* a = find(prev);
    auto done = [this] { finishSlide(); };
    if (opt.effect == SceneEffect::Fade) {
      // The old screen fades out over the first half, the new one in over the second.
      std::weak_ptr<Group> in = view, out = a ? a->viewPtr() : nullptr;
      // At v = 0.25 the old view has alpha 0.5 and the new one 0; at v = 0.75 the old has 0 and
      // the new 0.5. The weak pointers let either view vanish during the fade.
      slide->inMove = transitions.tween(
          0, 1, opt.time, Easing::Linear,
          [in, out](float v) {
            if (auto o = out.lock()) o->setAlpha(v < 0.5f ? 1 - 2 * v : 0);
            if (auto i = in.lock()) i->setAlpha(v < 0.5f ? 0 : 2 * v - 1);
          },
          done);
      return true;
    }
    if (a) {
      TransitionSpec out;
      out.time = opt.time;
      out.x = -startX;
      // Has no completion callback: the new view's move alone ends the slide.
      slide->outMove = transitions.to(a->viewPtr(), std::move(out));
    }
    TransitionSpec in;
    in.time = opt.time;
    in.x = 0;
    in.onComplete = done;
    slide->inMove = transitions.to(view, std::move(in));
    return true;
  }

  // Runs when the animation completes, and from gotoScene to cut it short. The state is moved out
  // and cleared before complete, whose handlers may start a new slide in the same field.
  void finishSlide() {
    if (!slide) return;
    Slide s = std::move(*slide);
    slide.reset();
    s.inMove.cancel();
    s.outMove.cancel();
    complete(s.from, s.to, s.params, s.effect, s.move);
  }

  // The end of a move: the new view in place, the old one told and hidden, the new one told.
  void complete(const std::string& from, const std::string& to, const nlohmann::json& params,
                SceneEffect effect, uint64_t move) {
    Scene* b = find(to);
    if (b) {
      // Final values are set outright, since a slide cut short can leave the view part of the way.
      b->view().setX(0);
      if (effect == SceneEffect::Fade) b->view().setAlpha(1);
    }
    if (Scene* a = find(from); a && a != b) a->didExit(to);
    // Searched for again because didExit may have removed the screen, and left visible if didExit
    // made it current again.
    if (Scene* a = find(from); a && from != current) {
      a->view().setVisible(false);
      a->view().setX(0);
      if (effect == SceneEffect::Fade) a->view().setAlpha(1);
    }
    if (move != moves) return;
    // enter is called only if no handler has started another move or removed the screen.
    if (Scene* now = find(to); now && current == to) now->enter(params);
  }

  void remove(const std::string& name) {
    // The current screen cannot be removed; during a slide that is the incoming one, so only the
    // outgoing screen can disappear.
    if (name == current) return;
    auto it = scenes.find(name);
    if (it == scenes.end()) return;
    std::unique_ptr<Scene> s = std::move(it->second);
    // Out of the map before destroy is called, so a nested remove of the same name finds nothing
    // and returns.
    scenes.erase(it);
    if (slide && slide->from == name) slide->outMove.cancel();
    s->destroy();
    s->owned().cancelAll();
    s->view().removeSelf();
    dying.push_back(std::move(s));
    // One pending callback serves all screens removed before it runs.
    if (!reap)
      reap = loop.after(0, [this] {
        reap = Handle();
        // Moved to a local first, so that a screen's destructor that removes another screen adds
        // to dying, not to the list being destroyed.
        auto gone = std::move(dying);
        dying.clear();
      });
  }
};

SceneManager::SceneManager(Stage& stage, EventLoop& loop, Transitions& transitions, ConsoleFn console)
    : impl_(std::make_unique<Impl>(*this, stage, loop, transitions, std::move(console))) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Factory factory) {
  impl_->factories[name] = std::move(factory);
}

bool SceneManager::isRegistered(const std::string& name) const {
  return impl_->factories.count(name) > 0;
}

bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
  if (!impl_->registered(name, "gotoScene")) return false;
  // Must come before the comparison with current, because the handlers it calls can change the
  // current screen.
  impl_->finishSlide();
  if (name == impl_->current) return true;
  return impl_->start(name, options);
}

std::string SceneManager::currentSceneName() const {
  return impl_->current;
}

Scene* SceneManager::currentScene() const {
  return impl_->find(impl_->current);
}

Scene* SceneManager::find(const std::string& name) const {
  return impl_->find(name);
}

bool SceneManager::isTransitioning() const {
  return impl_->slide.has_value();
}

bool SceneManager::loadScene(const std::string& name, const nlohmann::json& params) {
  if (!impl_->registered(name, "loadScene")) return false;
  // An existing screen is left as it is and the new params are not used.
  if (impl_->find(name)) return true;
  return impl_->build(name, params) != nullptr;
}

void SceneManager::removeScene(const std::string& name) {
  impl_->remove(name);
}

void SceneManager::removeAll() {
  // Names are collected first because remove erases from the map being walked; a name already
  // removed by another screen's destroy is simply ignored.
  std::vector<std::string> names;
  for (auto& [name, scene] : impl_->scenes)
    if (name != impl_->current) names.push_back(name);
  for (auto& name : names) impl_->remove(name);
}

float SceneManager::slideDistance() const {
  return impl_->stage.contentWidth();
}

}  // namespace qv
