#pragma once
// The platform facilities the app uses, bundled by reference. The program's main builds it from
// the real host and services; tests build it from the headless app and the scripted HttpClient.
// Everything referred to outlives the Frame that uses it.
#include <functional>
#include <string>

#include "platform/anim/transition.h"
#include "platform/display/stage.h"
#include "platform/host/host.h"
#include "platform/loop/event_loop.h"
#include "platform/media/audio_clips.h"
#include "platform/media/camera.h"
#include "platform/media/photo_library.h"
#include "platform/media/recorder.h"
#include "platform/media/sound.h"
#include "platform/media/vibration.h"
#include "platform/media/video_player.h"
#include "platform/native/native_ui.h"
#include "platform/native/web_view.h"
#include "platform/net/http_client.h"
#include "platform/scene/scene.h"
#include "platform/system/credentials.h"
#include "platform/system/device.h"
#include "platform/system/directories.h"
#include "platform/system/notifications.h"
#include "platform/system/settings.h"

namespace qv::app {

struct Platform {
  // The host: clock, loop, stage, content area and the system events (suspend, resume, exit).
  Host& host;
  EventLoop& loop;
  Stage& stage;
  Transitions& transitions;
  SceneManager& scenes;
  // Native interface elements: text fields and the keyboard focus, alerts, the activity indicator.
  NativeUI& native;
  HttpClient& http;
  // The program's settings: the service's base address (may be empty), the ad host, ...
  const Settings& settings;
  Device& device;
  CredentialsStore& credentials;
  Directories& directories;
  NotificationSource& notifications;
  SoundPlayer& sound;
  Vibrator& vibrator;
  // Web views over the stage (the web engine in the window, scripted views headless and in tests).
  WebViewFactory& webViews;
  // One line of diagnostics. Never a token, a request address, a body or a reply.
  std::function<void(const std::string&)> console;
  // Media: audio clips (several at once, decoded by content), the full-screen video player, audio
  // recorders (3GP with AMR-NB), the camera and the photo library.
  AudioClips& clips;
  VideoPlayer& video;
  AudioRecorders& recorders;
  Camera& camera;
  PhotoLibrary& photos;
};

}  // namespace qv::app
