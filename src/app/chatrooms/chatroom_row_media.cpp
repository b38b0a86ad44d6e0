/*
 * Connects the media player to the rows of a table view, giving it a way to reach a row's record
 * and a way to show a media event on the drawn row. An event is turned into a message line, an
 * icon change and a highlight change, each applied only if the row has that part. Both callbacks
 * hold the table weakly, so they do not keep it alive and do nothing once it is gone.
 */
#include "app/chatrooms/chatroom_row_media.h"

#include "app/chatrooms/chat_row_parts.h"
#include "app/frame/app_transition.h"
#include "app/frame/envelope.h"

namespace qv::app {

std::string chatroomRowMediaText(const RowMediaUpdate& u) {
  const std::string total = convertRecordingDuration(u.duration);
  switch (u.event) {
    case RowMediaEvent::AudioStarting:
      // Empty text tells `redrawRow` to leave the current message line standing.
      return {};
    case RowMediaEvent::AudioDownloading:
      return "Downloading Audio";
    case RowMediaEvent::AudioProgress:
      return "Playing Audio (" + convertRecordingDuration(u.elapsedSeconds) + "/" + total + ")";
    case RowMediaEvent::AudioStopped:
      return "Audio Message (" + total + ")";
    case RowMediaEvent::AudioMissing:
      return "Audio Message Deleted";
    case RowMediaEvent::VideoPlaying:
      return "Playing Video";
    case RowMediaEvent::VideoDownloading:
    // The line does not change when the download ends; it stays until `VideoPlaying` or another
    // event replaces it.
    case RowMediaEvent::VideoDownloaded:
      return "Downloading Video";
    case RowMediaEvent::VideoStopped:
      return "Video Message (" + total + ")";
    case RowMediaEvent::VideoMissing:
      return "Video Message Deleted";
  }
  return {};
}

namespace {

enum class Highlight { Keep, FadeIn, FadeOut, Show };

// Events not listed, such as audio progress, keep the highlight as it is, so a fade already
// running is not restarted by each update.
Highlight highlightFor(RowMediaEvent e) {
  switch (e) {
    case RowMediaEvent::AudioStarting:
    case RowMediaEvent::VideoDownloading:
      return Highlight::FadeIn;
    case RowMediaEvent::AudioStopped:
    case RowMediaEvent::AudioMissing:
    case RowMediaEvent::VideoStopped:
    case RowMediaEvent::VideoMissing:
      return Highlight::FadeOut;
    case RowMediaEvent::VideoPlaying:
      return Highlight::Show;
    default:
      return Highlight::Keep;
  }
}

// Returns the handle of the fade it starts, or an empty one when the highlight is set at once,
// left alone or absent.
Handle redrawRow(Frame& frame, Group& row, const RowMediaUpdate& u) {
  DrawnRowParts p = findDrawnRowParts(row);
  const std::string text = chatroomRowMediaText(u);
  if (p.message && !text.empty()) p.message->setText(text);
  const bool starting = u.event == RowMediaEvent::AudioStarting;
  const bool idle = u.event == RowMediaEvent::AudioStopped || u.event == RowMediaEvent::AudioMissing;
  // The icons swap only when a clip starts or ends, and only if both exist; downloading and
  // progress events keep the stop icon shown by the start. A missing clip counts as ended, so its
  // play icon returns.
  if ((starting || idle) && p.playIcon && p.stopIcon) {
    p.playIcon->setVisible(idle);
    p.stopIcon->setVisible(starting);
  }
  if (!p.highlight) return {};
  switch (highlightFor(u.event)) {
    case Highlight::Keep:
      return {};
    case Highlight::Show:
      p.highlight->setAlpha(1);
      return {};
    case Highlight::FadeIn:
    case Highlight::FadeOut:
      return moveTo(
          frame, p.highlight->shared_from_this(),
          {.alpha = highlightFor(u.event) == Highlight::FadeIn ? 1.0f : 0.0f, .time = kRowHighlightFadeMs});
  }
  return {};
}

}  // namespace

std::function<nlohmann::json*(int row)> tableRowRecords(const std::shared_ptr<TableView>& table) {
  std::weak_ptr<TableView> weak = table;
  return [weak](int row) -> nlohmann::json* {
    auto t = weak.lock();
    // Null covers a table that is gone and a row outside 0 to `rowCount()` - 1. Otherwise the
    // pointer leads into the table's own record, so writes through it are seen when the row is
    // drawn again.
    if (!t || row < 0 || row >= t->rowCount()) return nullptr;
    return &t->rowRecord(row);
  };
}

RowMediaList chatroomRowMedia(Frame& frame, const std::shared_ptr<TableView>& table) {
  std::weak_ptr<TableView> weak = table;
  RowMediaList list;
  list.record = tableRowRecords(table);
  list.redraw = [weak, &frame](int row, const RowMediaUpdate& u) -> Handle {
    auto t = weak.lock();
    // A row without a group is skipped with an empty handle; the renderer builds its look from the
    // record when it is drawn.
    GroupPtr group = t ? t->rowGroup(row) : nullptr;
    return group ? redrawRow(frame, *group, u) : Handle();
  };
  return list;
}

}  // namespace qv::app
