#include "platform/system/settings.h"

#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "platform/net/url.h"
#include "platform/system/directories.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv {

namespace {

struct Key {
  const char* file;
  const char* env;
  const char* flag;
  const char* argument = "VALUE";
  const char* help = "";
};

constexpr Key kKeys[] = {
    {"service", "QV_SERVICE", "--service", "URL",
     "the service's base address (https://, or http:// on loopback)"},
    {"adHost", "QV_AD_HOST", "--ad-host", "HOST", "the advertisement network's host"},
    {"packageId", "QV_PACKAGE_ID", "--package-id", "ID", "the app store package identifier"},
    {"deviceProfile", "QV_DEVICE_PROFILE", "--device-profile", "NAME",
     "the phone played: android, ios or simulator"},
    {"windowScale", "QV_WINDOW_SCALE", "--window-scale", "X", "window pixels per screen pixel (above 0)"},
    {"keyboardHeight", "QV_KEYBOARD_HEIGHT", "--keyboard-height", "H",
     "the on-screen keyboard's height in content points"},
    {"documentsDir", "QV_DOCUMENTS_DIR", "--documents-dir", "DIR",
     "the kept data (default: the XDG data home)"},
    {"cachesDir", "QV_CACHES_DIR", "--caches-dir", "DIR",
     "downloads and captures (default: the XDG cache home)"},
    {"resourcesDir", "QV_RESOURCES_DIR", "--resources-dir", "DIR", "the folder that holds the assets folder"},
    {"requestTimeout", "QV_REQUEST_TIMEOUT", "--request-timeout", "S",
     "seconds without a byte moving before a request fails (30)"},
    {"requestDeadline", "QV_REQUEST_DEADLINE", "--request-deadline", "S",
     "seconds a request to the service may take in all (60; never below the stall time-out)"},
    {"maxReplyBytes", "QV_MAX_REPLY_BYTES", "--max-reply-bytes", "N",
     "the largest reply body kept in memory"},
    {"maxDownloadBytes", "QV_MAX_DOWNLOAD_BYTES", "--max-download-bytes", "N", "the largest download"},
    {"audioSource", "QV_AUDIO_SOURCE", "--audio-source", "S", "device (the microphone) or test (a tone)"},
    {"cameraSource", "QV_CAMERA_SOURCE", "--camera-source", "S", "device (the camera) or test (a pattern)"},
    {"developerScreen", "QV_DEVELOPER_SCREEN", "--developer-screen", "NAME",
     "a developer screen the app opens after the start"},
};

std::optional<std::string> processEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string defaultFile() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) return {};
  return base.toStdString() + "/quorvine/settings.json";
}

// Raw values by file key, later sources overwriting earlier ones.
using Raw = std::map<std::string, std::string>;

// A missing file is an error only when mustExist is set. Keys outside kKeys are ignored and null
// counts as absent, but a boolean, array or object under a known key is refused. Numbers become
// text again so that they pass through the same checks as the other sources.
Status fromFile(const std::string& path, bool mustExist, Raw& raw) {
  if (path.empty() || (!mustExist && !files::exists(path))) return {};
  auto text = files::read(path);
  if (!text) return Error{-1, "cannot read the settings file " + path + ": " + text.error().message};
  auto doc = parseJsonObject(*text);
  if (!doc) return Error{-1, "the settings file " + path + " is not a JSON object"};
  for (const Key& k : kKeys) {
    auto it = doc->find(k.file);
    if (it == doc->end() || it->is_null()) continue;
    if (it->is_string())
      raw[k.file] = it->get<std::string>();
    else if (it->is_number())
      raw[k.file] = toJsonText(*it);
    else
      return Error{-1,
                   std::string("the setting \"") + k.file + "\" in " + path + " must be a text or a number"};
  }
  return {};
}

// A base address from a setting: a bare host means https://host.
Result<std::string> address(const std::string& name, const std::string& value) {
  std::string v = value.find("://") == std::string::npos ? "https://" + value : value;
  // The caller stores the text that checkBaseAddress() returns, not v itself.
  auto checked = checkBaseAddress(v);
  if (!checked) return Error{-1, "the setting " + name + " is invalid: " + checked.error().message};
  return checked;
}

// The whole text as a finite number, or nothing.
std::optional<double> finiteNumber(const std::string& v) {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  // An end still at the start means no number was found, as with empty text; an end before the
  // terminator means something follows it, as in "1.5x". "inf" and "nan" parse but are not finite.
  if (end == v.c_str() || *end != '\0' || !std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

std::string settingsUsage() {
  std::string out;
  auto line = [&out](const std::string& flag, const std::string& help) {
    out += "  " + flag + std::string(flag.size() < 28 ? 28 - flag.size() : 1, ' ') + help + "\n";
  };
  for (const Key& k : kKeys)
    line(std::string(k.flag) + " " + k.argument, std::string(k.help) + " [" + k.env + "]");
  line("--settings FILE", "the settings file (default: quorvine/settings.json in the XDG config home)");
  return out;
}

Result<Settings> loadSettings(const SettingsSources& src) {
  auto env = src.env ? src.env : processEnv;
  Raw raw, flags;
  Settings s;
  std::string settingsFlag;
  // Flags first (they win, but the settings file they may name is read before the others).
  for (size_t i = 0; i < src.args.size(); ++i) {
    const std::string& a = src.args[i];
    std::string name = a, value;
    bool inlineValue = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    const Key* key = nullptr;
    for (const Key& k : kKeys)
      if (name == k.flag) key = &k;
    bool isSettings = name == "--settings";
    if (!key && !isSettings) {
      s.rest.push_back(a);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= src.args.size()) return Error{-1, "the flag " + name + " needs a value"};
      value = src.args[++i];
    }
    if (isSettings)
      settingsFlag = value;
    else
      flags[key->file] = value;
  }

  std::string file = src.file;
  bool named = !file.empty();
  if (!named && !settingsFlag.empty()) file = settingsFlag, named = true;
  if (!named) {
    if (auto e = env("QV_SETTINGS_FILE"); e && !e->empty()) file = *e, named = true;
  }
  if (!named) file = defaultFile();
  if (Status st = fromFile(file, named, raw); !st) return st.error();

  for (const Key& k : kKeys)
    if (auto e = env(k.env)) raw[k.file] = *e;
  for (auto& [k, v] : flags) raw[k] = v;

  auto get = [&](const char* k) -> const std::string* {
    auto it = raw.find(k);
    return it == raw.end() ? nullptr : &it->second;
  };
  if (auto* v = get("service"); v && !v->empty()) {
    auto a = address("service", *v);
    if (!a) return a.error();
    s.serviceBase = *a;
  }
  if (auto* v = get("adHost"); v && !v->empty()) {
    auto a = address("adHost", *v);
    if (!a) return a.error();
    s.adHost = *a;
  }
  if (auto* v = get("packageId")) s.packageId = *v;
  if (auto* v = get("developerScreen")) s.developerScreen = *v;
  if (auto* v = get("deviceProfile"); v && !v->empty()) {
    if (*v != "android" && *v != "ios" && *v != "simulator")
      return Error{-1, "the setting deviceProfile must be android, ios or simulator"};
    s.deviceProfile = *v;
  }
  for (auto [key, into] :
       {std::pair{"audioSource", &s.audioSource}, std::pair{"cameraSource", &s.cameraSource}}) {
    if (auto* v = get(key); v && !v->empty()) {
      if (*v != "device" && *v != "test")
        return Error{-1, std::string("the setting ") + key + " must be device or test"};
      *into = *v;
    }
  }
  if (auto* v = get("windowScale"); v && !v->empty()) {
    auto d = finiteNumber(*v);
    if (!d || *d <= 0 || *d > 16)
      return Error{-1, "the setting windowScale must be a number above 0 and at most 16"};
    s.windowScale = *d;
  }
  if (auto* v = get("keyboardHeight"); v && !v->empty()) {
    auto d = finiteNumber(*v);
    if (!d || *d < 40 || *d > 1000)
      return Error{-1, "the setting keyboardHeight must be a number from 40 to 1000"};
    s.keyboardHeight = *d;
  }
  if (auto* v = get("requestTimeout"); v && !v->empty()) {
    auto d = finiteNumber(*v);
    if (!d || *d < 1 || *d > 3600)
      return Error{-1, "the setting requestTimeout must be a number of seconds from 1 to 3600"};
    s.httpLimits.stallTimeoutMs = static_cast<int64_t>(*d * 1000);
  }
  if (auto* v = get("requestDeadline"); v && !v->empty()) {
    auto d = finiteNumber(*v);
    if (!d || *d < 1 || *d > 3600)
      return Error{-1, "the setting requestDeadline must be a number of seconds from 1 to 3600"};
    s.httpLimits.deadlineMs = static_cast<int64_t>(*d * 1000);
  }
  // A deadline shorter than the stall time-out would cut requests that never stalled.
  s.httpLimits.deadlineMs = std::max(s.httpLimits.deadlineMs, s.httpLimits.stallTimeoutMs);
  for (auto [key, field] : {std::pair{"maxReplyBytes", &HttpLimits::maxReplyBytes},
                            std::pair{"maxDownloadBytes", &HttpLimits::maxDownloadBytes}}) {
    auto* v = get(key);
    if (!v || v->empty()) continue;
    auto d = finiteNumber(*v);
    if (!d || *d < 65536 || *d > 4.0e9 || *d != static_cast<double>(static_cast<int64_t>(*d)))
      return Error{-1, std::string("the setting ") + key +
                           " must be a whole number of bytes from 65536 to 4000000000"};
    s.httpLimits.*field = static_cast<int64_t>(*d);
  }
  if (auto* v = get("documentsDir")) s.documentsDir = *v;
  if (auto* v = get("cachesDir")) s.cachesDir = *v;
  if (auto* v = get("resourcesDir")) s.resourcesDir = *v;
  return s;
}

Result<Settings> loadSettings(int argc, char** argv) {
  SettingsSources src;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) src.args.emplace_back(argv[i]);
  return loadSettings(src);
}

// An empty setting leaves the directory that d already has.
void applyDirectories(const Settings& s, Directories& d) {
  if (!s.documentsDir.empty()) d.setDocuments(s.documentsDir);
  if (!s.cachesDir.empty()) d.setCaches(s.cachesDir);
  if (!s.resourcesDir.empty()) d.setResources(s.resourcesDir);
}

}  // namespace qv
