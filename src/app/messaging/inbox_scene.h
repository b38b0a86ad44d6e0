#pragma once
// The inbox `messagingInbox`: one row per conversation partner, newest first, drawn from the
// memory store only (the poll fills it and calls globalMessagingInboxLoadNewData). From a row the
// user opens the conversation or the partner's profile, or deletes the conversation; the header's
// right button marks everything read.
//
// The list is double-buffered: a rebuild fills a new list behind the content background and swaps
// it in whole, so the screen never shows a half-built list. A rebuild after a deletion first
// scrolls the new list to where the old one was. The screen stays loaded until the frame removes
// all screens; it takes no parameters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/app_scene.h"
#include "app/frame/envelope.h"
#include "app/frame/header_bar.h"
#include "app/messaging/inbox_store.h"
#include "platform/loop/handle.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class InboxScene final : public AppScene {
 public:
  static constexpr const char* kName = kMessagingInboxScene;
  static constexpr const char* kTitle = "Messaging";
  static constexpr const char* kEmptyText = "No Messages";
  static constexpr const char* kMarkAllReadImage = "assets/markAllReadButton.png";
  // A rebuild before the launch has completed tries again after this long.
  static constexpr int64_t kLaunchWaitMs = 100;
  // A touch that began on a thumbnail opens the profile only within this long.
  static constexpr int64_t kThumbnailMarkMs = 500;
  // The deletion's slide, and the new list's scroll to the old offset.
  static constexpr int64_t kSlideMs = 100;
  static constexpr int64_t kScrollMs = 100;
  static constexpr int64_t kTickerMs = 1000;

  explicit InboxScene(Frame& frame);
  ~InboxScene() override;

  void create(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void didExit(const std::string& nextScene) override;
  void destroy() override;

  // Builds a new list from the store and swaps it in; with `scrollTo` the new list scrolls there
  // first. Waits for the launch to complete.
  void rebuildInboxList(std::optional<float> scrollTo = std::nullopt);
  // Rebuilds when the store holds an inbox row newer than the watermark.
  void loadNewData();
  // Marks every conversation read, on screen, in both databases and at the service.
  void markAllInboxRead();
  // Sets the back flag and goes back.
  void inboxBackAction();

  // The list on screen (null before the first rebuild) and its records.
  TableView* shownList() const { return shown_ ? shown_->table.get() : nullptr; }
  const std::vector<InboxRow>& rows() const;
  bool busy() const { return busy_; }
  std::optional<int64_t> watermark() const { return inboxWatermark_; }
  const Text& emptyText() const { return *emptyText_; }
  const StandardHeader& header() const { return header_; }

 private:
  // One of the two lists: the table and the records behind its rows, with the holds and slides
  // of a deletion running on it.
  struct ListSlot {
    std::shared_ptr<TableView> table;
    std::vector<InboxRow> rows;
    std::vector<Handle> slides;
  };

  std::unique_ptr<ListSlot> makeList();
  void swapIn(std::unique_ptr<ListSlot> slot);
  void refreshInboxRows();
  void onListTouch(const TableTouchEvent& e);
  void onInboxRowTouch(ListSlot& slot, const TableRowTouchEvent& e);
  void openConversation(ListSlot& slot, int index);
  void deleteConversationAt(int index);
  void finishDeletion(int64_t userid, float offset);
  void clearMarks();
  void requestReply(const HttpResponse& response);

  DataRequestSender requests_;
  StandardHeader header_;
  std::shared_ptr<Text> emptyText_;
  std::shared_ptr<Rect> blocker_;

  std::unique_ptr<ListSlot> shown_;
  // A list built by a rebuild with a scroll position, waiting for its scroll to end.
  std::unique_ptr<ListSlot> pending_;
  uint64_t rebuildCount_ = 0;  // tells a finished scroll whether its list is still the pending one
  std::optional<float> topPosition_;

  std::optional<int64_t> inboxWatermark_;
  bool busy_ = false;
  std::optional<int64_t> thumbnailMark_;
  bool deleteMark_ = false;
  bool touchStarted_ = false, touchOpen_ = false;
  bool backFlag_ = false;

  Handle launchWait_, thumbnailTimer_, ticker_, deferral_, topJump_;
};

}  // namespace qv::app
