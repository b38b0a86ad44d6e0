// The desktop entry of the chat client: reads the settings, makes the host (a window playing the
// phone, or headless), builds the platform facilities and the frame, and runs the start-up.
//
//   quorvine [--service URL] [--device-profile android|ios|simulator] [...settings flags]
//            [--headless] [--snapshot FILE --after MS]
//   quorvine --help
//
// With --snapshot the screen is written to FILE as a PNG after MS milliseconds and the program
// exits (0 when the picture was written).
#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/startup.h"
#include "app/runtime.h"
#include "app/signin/developer_screen.h"
#include "platform/host/host_core.h"
#include "platform/system/console.h"

namespace {

struct ProgramFlags {
  bool headless = false;
  std::string snapshot;
  int64_t afterMs = -1;
};

// The program's own flags among those the settings left; a message on a bad one.
std::optional<std::string> readFlags(const std::vector<std::string>& args, ProgramFlags& f) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i], value;
    bool inlineValue = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      inlineValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };
    if (a == "--headless" && !inlineValue) {
      f.headless = true;
    } else if (a == "--snapshot") {
      if (!takeValue() || value.empty()) return "the flag --snapshot needs a file";
      f.snapshot = value;
    } else if (a == "--after") {
      if (!takeValue()) return "the flag --after needs a number of milliseconds";
      char* end = nullptr;
      long long ms = std::strtoll(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || ms < 0) return "the flag --after needs a number of milliseconds";
      f.afterMs = ms;
    } else {
      return "unknown argument " + a;
    }
  }
  if (f.afterMs >= 0 && f.snapshot.empty()) return "the flag --after goes with --snapshot";
  if (!f.snapshot.empty() && f.afterMs < 0) f.afterMs = 0;
  return std::nullopt;
}

// --help, -h: the usage on standard output, before anything else is read.
bool asksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return true;
  return false;
}

void printUsage() {
  std::cout << "usage: quorvine [flags]\n"
               "The chat client. Each setting may also come from the settings file (its key) or the\n"
               "environment (the name in brackets); a flag wins over both.\n"
            << qv::settingsUsage()
            << "  --headless                  run without a window (Qt's offscreen platform)\n"
               "  --snapshot FILE             write the screen to FILE as a PNG, then exit\n"
               "  --after MS                  with --snapshot: after MS milliseconds (0)\n"
               "  --help                      print this text and exit\n";
}

int run(int argc, char** argv) {
  if (asksForHelp(argc, argv)) {
    printUsage();
    return 0;
  }
  auto settings = qv::loadSettings(argc, argv);
  if (!settings) {
    qv::consoleLine("quorvine: " + settings.error().message);
    return 2;
  }
  ProgramFlags flags;
  if (auto bad = readFlags(settings->rest, flags)) {
    qv::consoleLine("quorvine: " + *bad);
    return 2;
  }
  qv::Directories dirs;
  qv::applyDirectories(*settings, dirs);
  if (settings->serviceBase.empty())
    qv::consoleLine("quorvine: no service address is set (--service URL or QV_SERVICE); requests will fail");

  qv::HostOptions hostOptions;
  hostOptions.profile = qv::DeviceProfile::named(settings->deviceProfile);
  if (settings->keyboardHeight)
    hostOptions.profile.keyboardHeight = static_cast<float>(*settings->keyboardHeight);
  hostOptions.windowScale = static_cast<float>(settings->windowScale);
  std::unique_ptr<qv::Host> host =
      flags.headless ? qv::makeHeadlessHost(hostOptions) : qv::makeWindowHost(hostOptions);

  auto runtime = std::make_unique<qv::app::Runtime>(*host, *settings, dirs);

  qv::Handle snapshot;
  if (!flags.snapshot.empty()) {
    snapshot = host->loop().after(flags.afterMs, [&host, &flags] {
      std::string error;
      bool ok = host->snapshot(flags.snapshot, &error);
      if (!ok) qv::consoleLine("quorvine: the snapshot could not be written: " + error);
      host->quit(ok ? 0 : 1);
    });
  }

  host->start();
  qv::app::startApp(runtime->frame());
  // A developer screen named by the settings opens once the start has shown its first screen.
  qv::Handle developerScreen;
  if (!settings->developerScreen.empty())
    developerScreen = host->loop().after(0, [&runtime, &settings] {
      qv::app::openDeveloperScreen(runtime->frame(), settings->developerScreen);
    });
  int code = host->run();

  // The app goes before the host it was built on.
  snapshot.cancel();
  developerScreen.cancel();
  runtime.reset();
  host.reset();
  qv::destroyQtApplication();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // Every file the program makes is the user's alone, also those that libraries make for it (the
  // media pipelines' files, the database's side files).
  ::umask(077);
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    qv::consoleLine(std::string("quorvine: ") + e.what());
    return 1;
  }
}
