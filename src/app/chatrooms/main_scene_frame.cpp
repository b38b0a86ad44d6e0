#include "app/chatrooms/main_scene_frame.h"

#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"

namespace qv::app {

// The callbacks read header_ when they run, so the menu can be made here, before buildHeader has
// filled it.
MainSceneFrame::MainSceneFrame(Frame& frame) : frame_(frame) {
  menu_ = std::make_unique<MainMenu>(frame, MainMenu::Host{
                                                [this] { blockRowTaps(); },
                                                [this] { showMenuButton(header_, false); },
                                                [this] { updateHeaderButtons(); },
                                            });
}

MainSceneFrame::~MainSceneFrame() = default;

void MainSceneFrame::buildHeader(Group& content) {
  content_ = &content;
  MainHeaderActions actions;
  actions.menuButton = [this] {
    if (menu_->menuOpen())
      closeMainMenu();
    else
      openMainMenu();
  };
  actions.backButton = [this] { mainSceneBackAction(); };
  actions.inboxButton = [this] {
    if (frame_.platform.scenes.isRegistered(kMessagingInboxScene))
      sceneOpen(frame_, kMessagingInboxScene);
    else
      frame_.platform.console("main screen: the inbox is not available yet");
  };
  header_ = buildMainHeader(frame_, content, std::move(actions));
  badge_ = std::make_unique<UnreadBadge>(frame_, content);
}

void MainSceneFrame::buildMainMenu() {
  menu_->buildMainMenu(*content_);
}

// Stores the bar's address, so the bar has to live as long as these seams may be called.
void MainSceneFrame::attachEntryBar(MessageEntryBar& bar) {
  MessageEntryBar* b = &bar;
  seams_.keyboardAdjustmentActive = [b] { return b->adjustmentActive(); };
  seams_.cancelKeyboardAdjustment = [b] { b->cancelKeyboardAdjustment(); };
  seams_.keyboardOpen = [b] { return b->keyboardOpen(); };
  seams_.keyboardMoving = [b] { return b->keyboardMoving(); };
  seams_.closeKeyboard = [b] { b->closeKeyboard(); };
  seams_.entryBarInMediaMode = [b] { return b->mediaMode(); };
  seams_.switchToTextMode = [b] { b->toggleEntryBarMode(true); };
  seams_.messageFieldWillEnter = [b] { b->willEnter(); };
  seams_.messageFieldEnter = [b] { b->enter(); };
  seams_.messageFieldExit = [b] { b->exit(); };
  // The bar asks through seams_ at each call, so the recording window's seams may be filled after
  // this runs.
  bar.media().recordingWindowOpen = [this] { return ask(seams_.recordingWindowOpen); };
  bar.media().closeRecordingWindow = [this] { run(seams_.closeRecordingWindow); };
}

EntryBarOptions MainSceneFrame::entryBarOptions() {
  EntryBarOptions o;
  o.openWhileOpenDropsTouchBlocker = true;
  o.mediaSubmitResetsToggle = true;
  o.cancelEndsAdjustmentOnArrival = true;
  return o;
}

EntryBarHost MainSceneFrame::entryBarHost(std::function<void(const std::string&)> send) {
  EntryBarHost host;
  host.send = std::move(send);
  host.keyboardOpened = [this] { menu_->group()->setVisible(false); };
  host.keyboardClosed = [this] {
    menu_->group()->setVisible(true);
    updateHeaderButtons();
  };
  return host;
}

void MainSceneFrame::blockRowTaps() {
  // A pending unblock from an earlier updateHeaderButtons would otherwise end the new block early.
  unblock_.cancel();
  rowTapsBlocked_ = 1;
}

void MainSceneFrame::updateHeaderButtons() {
  if (!ask(seams_.recordingWindowOpen) && !menu_->menuOpen() && !ask(seams_.keyboardMoving)) {
    showMenuButton(header_, true);
    unblock_ = frame_.platform.loop.after(kRowTapUnblockDelayMs, [this] { rowTapsBlocked_ = 0; });
  } else {
    showMenuButton(header_, false);
  }
}

void MainSceneFrame::setChatroomTitle(const std::optional<std::string>& text) {
  // Unqualified, the name would find this member and not the free function.
  app::setChatroomTitle(frame_, header_, text);
}

void MainSceneFrame::unreadBadge(int show) {
  badge_->unreadBadge(show);
}

void MainSceneFrame::openMainMenu() {
  menu_->openMainMenu();
}

void MainSceneFrame::closeMainMenu() {
  menu_->closeMainMenu();
}

// The close seams are called without a check, so whoever fills a question seam must fill its close
// seam too: calling an empty std::function throws.
void MainSceneFrame::mainSceneBackAction() {
  if (frame_.ads.advertismentShowing == 1)
    frame_.hooks.closeAdClickView();
  else if (ask(seams_.keyboardAdjustmentActive))
    seams_.cancelKeyboardAdjustment();
  else if (ask(seams_.keyboardOpen) && !ask(seams_.keyboardMoving))
    seams_.closeKeyboard();
  else if (ask(seams_.recordingWindowOpen))
    seams_.closeRecordingWindow();
  else if (ask(seams_.entryBarInMediaMode))
    seams_.switchToTextMode();
  else if (menu_->menuOpen())
    closeMainMenu();
  // After closeKeyboard the bar reports the keyboard as moving, so this shows the back button; the
  // menu button returns when the keyboardClosed callback comes here again.
  updateHeaderButtons();
}

void MainSceneFrame::willEnter() {
  unreadBadge(1);
  run(seams_.messageFieldWillEnter);
}

void MainSceneFrame::enter() {
  backKey_ = frame_.screenSlots.globalBackKeyFunction.set([this] { mainSceneBackAction(); });
  run(seams_.messageFieldEnter);
}

void MainSceneFrame::exit() {
  frame_.screenSlots.globalMainScreenStopAudioRecorder();
  run(seams_.messageFieldExit);
  backKey_.cancel();
}

}  // namespace qv::app
