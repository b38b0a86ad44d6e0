/*
 * Turns the row media player's events into changes on a row that is already drawn, finding its
 * parts by the names the renderer gave them. A part that is not there is skipped. The player gets
 * the table's records and a redraw callback from here; a row without a drawn group is left alone,
 * and an audio row takes its look from its record when renderThreadRow draws it again.
 */
#include "app/messaging/thread_row_media.h"

#include <string>

#include "app/chatrooms/chatroom_row_media.h"
#include "app/frame/envelope.h"
#include "app/frame/row_parts.h"
#include "app/messaging/thread_row_render.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

namespace {

void setText(Group& row, const char* name, const std::string& text) {
  if (auto* t = namedPart<Text>(row, name)) t->setText(text);
}

void showIcons(Group& row, bool playing) {
  if (auto* play = namedPart<Image>(row, kThreadPlayIcon)) play->setVisible(!playing);
  if (auto* stop = namedPart<Image>(row, kThreadStopIcon)) stop->setVisible(playing);
}

void spin(Group& row, bool on) {
  auto* spinner = namedPart<Spinner>(row, kThreadVideoSpinner);
  if (!spinner) return;
  spinner->setVisible(on);
  if (on)
    spinner->start();
  else
    spinner->stop();
}

}  // namespace

void redrawThreadRowMedia(Group& row, const RowMediaUpdate& u) {
  const std::string total = convertRecordingDuration(u.duration);
  switch (u.event) {
    // Only the icons change at the start; the title and the time follow with the download or
    // progress events, which in turn leave the icons alone.
    case RowMediaEvent::AudioStarting:
      showIcons(row, true);
      break;
    case RowMediaEvent::AudioDownloading:
      setText(row, kThreadAudioTitle, "Downloading");
      break;
    case RowMediaEvent::AudioProgress:
      setText(row, kThreadAudioTitle, "Playing Audio");
      setText(row, kThreadAudioProgress,
              "(" + convertRecordingDuration(u.elapsedSeconds) + "/" + total + ")");
      break;
    case RowMediaEvent::AudioStopped:
      setText(row, kThreadAudioTitle, "Audio Message");
      setText(row, kThreadAudioProgress, "(0:00/" + total + ")");
      showIcons(row, false);
      break;
    case RowMediaEvent::AudioMissing:
      setText(row, kThreadAudioTitle, "Audio Error");
      setText(row, kThreadAudioProgress, "Deleted");
      showIcons(row, false);
      break;
    case RowMediaEvent::VideoPlaying:
    // A finished download looks the same as playing, so the spinner keeps turning.
    case RowMediaEvent::VideoDownloaded:
      spin(row, true);
      setText(row, kThreadVideoText, "Playing");
      break;
    case RowMediaEvent::VideoDownloading:
      spin(row, true);
      setText(row, kThreadVideoText, "Loading");
      break;
    case RowMediaEvent::VideoStopped:
    // A missing video resets the row to its duration just as a stop does; unlike a missing clip,
    // it gets no error text.
    case RowMediaEvent::VideoMissing:
      spin(row, false);
      setText(row, kThreadVideoText, "(" + total + ")");
      break;
  }
}

RowMediaList threadRowMedia(const std::shared_ptr<TableView>& table) {
  // The callback holds the table weakly so that the list does not keep it alive; once the table is
  // gone, a redraw does nothing.
  std::weak_ptr<TableView> weak = table;
  RowMediaList list;
  list.record = tableRowRecords(table);
  list.redraw = [weak](int row, const RowMediaUpdate& u) -> Handle {
    auto t = weak.lock();
    if (GroupPtr group = t ? t->rowGroup(row) : nullptr) redrawThreadRowMedia(*group, u);
    return {};
  };
  list.audioFileEnding = ".mp3";
  list.videoFileEnding = ".mp4";
  list.oneVideoAtATime = true;
  list.stopOnLeave = false;
  return list;
}

}  // namespace qv::app
