#pragma once
// The window host's file chooser: Qt's file dialog, window-modal over the phone's window, one
// open at a time, filtered to pictures or videos.
#include <memory>

#include "platform/media/file_chooser.h"

class QWidget;

namespace qv {

class QtFileChooser final : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* parent);
  ~QtFileChooser() override;
  Handle choose(FileKind kind, std::function<void(Answer)> onDone) override;

 private:
  struct Open;
  void finish(uint64_t id, Answer a);
  QWidget* parent_;
  std::unique_ptr<Open> open_;
  uint64_t nextId_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
