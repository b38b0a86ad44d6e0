#pragma once
// Choosing one file of a kind (pictures, videos) on the desktop: the window host's native dialog,
// or, headless, a scripted queue of answers. The photo library and the camera's desktop fallback
// are built on it.
#include <functional>
#include <optional>
#include <string>

#include "platform/loop/handle.h"
#include "platform/media/scripted_queue.h"

namespace qv {

enum class FileKind { Picture, Video };

class FileChooser {
 public:
  using Answer = std::optional<std::string>;  // the chosen file's path, or nothing (cancelled)
  virtual ~FileChooser() = default;
  // Asks for one file; `onDone` once, on a later turn of the loop. A new choice while one is
  // open cancels the open one (its callback gets nothing). Dropping the handle ends the choice
  // without a callback.
  [[nodiscard]] virtual Handle choose(FileKind kind, std::function<void(Answer)> onDone) = 0;
};

// The headless chooser: each choice takes the next scripted answer, or waits for one.
class ScriptedFileChooser final : public FileChooser {
 public:
  explicit ScriptedFileChooser(EventLoop& loop) : queue_(loop) {}
  // The answer of the next choice (or of the one waiting): a file, or a cancel.
  void pushFile(const std::string& path) { queue_.push(path); }
  void pushCancel() { queue_.push(std::nullopt); }
  int asked() const { return queue_.asked(); }
  bool waiting() const { return queue_.waiting(); }
  FileKind lastKind() const { return lastKind_; }

  Handle choose(FileKind kind, std::function<void(Answer)> onDone) override {
    lastKind_ = kind;
    return queue_.request(std::move(onDone), std::nullopt);
  }

 private:
  ScriptedQueue<Answer> queue_;
  FileKind lastKind_ = FileKind::Picture;
};

}  // namespace qv
