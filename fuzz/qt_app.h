#pragma once
// For the fuzz targets that build a frame: Qt's offscreen application, made once in
// LLVMFuzzerInitialize and kept to the end of the process (tearing Qt down in the exit handlers is
// not safe), the leak check's suppression for it, and the split of an input into the byte that
// chooses its mode and the rest. Each target includes this once and defines qv::fuzz::ready(),
// which runs once Qt is up.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace qv::fuzz {

void ready();

struct Input {
  uint8_t mode = 0;       // the first byte (0 for an empty input)
  std::string_view rest;  // the bytes after it
};

inline Input split(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  return {data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

}  // namespace qv::fuzz

// Qt stays up to the end of the process, so the font configuration it loaded is still held when the
// leak check runs at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  qv::fuzz::ready();
  return 0;
}
