#pragma once
// Small helpers of the picture cache and queue tests: picture bytes, query values of a request
// address, and the files of the caches directory.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>
#include <string_view>

#include "platform/system/directories.h"
#include "platform/system/files.h"

namespace qv::test {

// A small JPEG of one colour, as the service would send it.
inline std::string jpegBytes(int w = 8, int h = 8, QColor color = QColor(200, 40, 40)) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "JPEG");
  return bytes.toStdString();
}

// The (still encoded) value of `key` in the query of `url`, or "<none>".
inline std::string queryValue(std::string_view url, std::string_view key) {
  size_t q = url.find('?');
  if (q == std::string_view::npos) return "<none>";
  std::string_view rest = url.substr(q + 1);
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    size_t eq = pair.find('=');
    if (pair.substr(0, eq) == key)
      return std::string(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return "<none>";
}

inline std::string cachesFile(Directories& dirs, const std::string& name) {
  return dirs.pathFor(name, BaseDir::Caches);
}

inline void putInCache(Directories& dirs, const std::string& name, const std::string& bytes) {
  ASSERT_TRUE(files::write(cachesFile(dirs, name), bytes).ok());
}

}  // namespace qv::test
