/*
 * Shows one QFileDialog at a time and turns its outcome into at most one callback. choose() keeps
 * the dialog and the callback under a fresh id, and the dialog's signals lead to finish(), which
 * takes the request down and then reports a path or no value. The returned Handle takes it down
 * without reporting. Both compare ids, so an old handle or signal cannot touch a newer request.
 */
#include "platform/host/qt_file_chooser.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace qv {

struct QtFileChooser::Open {
  uint64_t id;
  std::unique_ptr<QFileDialog> dialog;
  std::function<void(Answer)> onDone;
};

QtFileChooser::QtFileChooser(QWidget* parent) : parent_(parent) {}

// A request still open is dropped without an answer; its signals are cut so that destroying the
// dialog cannot lead back into finish().
QtFileChooser::~QtFileChooser() {
  *alive_ = false;
  if (open_) open_->dialog->disconnect();
}

Handle QtFileChooser::choose(FileKind kind, std::function<void(Answer)> onDone) {
  if (open_) finish(open_->id, std::nullopt);
  uint64_t id = nextId_++;
  bool picture = kind == FileKind::Picture;
  auto dialog = std::make_unique<QFileDialog>(
      parent_, picture ? "Choose a picture" : "Choose a video",
      QStandardPaths::writableLocation(picture ? QStandardPaths::PicturesLocation
                                               : QStandardPaths::MoviesLocation),
      picture ? "Pictures (*.jpg *.jpeg *.png *.gif *.bmp *.webp)"
              : "Videos (*.mp4 *.m4v *.3gp *.mov *.mkv *.webm *.avi)");
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setWindowModality(Qt::WindowModal);
  QObject::connect(dialog.get(), &QFileDialog::fileSelected, dialog.get(),
                   [this, id](const QString& file) { finish(id, file.toStdString()); });
  QObject::connect(dialog.get(), &QFileDialog::rejected, dialog.get(),
                   [this, id] { finish(id, std::nullopt); });
  open_ = std::make_unique<Open>(Open{id, std::move(dialog), std::move(onDone)});
  open_->dialog->open();
  std::weak_ptr<bool> alive = alive_;
  return Handle([this, alive, id] {
    // The weak pointer expires with the chooser, so it has to be tested before any member is read.
    if (alive.expired() || !open_ || open_->id != id) return;
    open_->dialog->disconnect();
    open_->dialog->hide();
    open_->dialog.release()->deleteLater();
    open_.reset();
  });
}

void QtFileChooser::finish(uint64_t id, Answer a) {
  if (!open_ || open_->id != id) return;
  // The callback is moved out because reset() destroys its holder, and it runs last so that it may
  // call choose() again.
  auto fn = std::move(open_->onDone);
  open_->dialog->disconnect();
  open_->dialog->hide();
  open_->dialog.release()->deleteLater();  // this may run inside one of the dialog's own signals
  open_.reset();
  if (fn) fn(std::move(a));
}

}  // namespace qv
