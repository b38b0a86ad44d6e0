/*
 * Collects fields and files as parts and joins them, in the order of the calls, into one request
 * body. The boundary is fixed at construction, so the separators and the content type agree. The
 * first part that cannot be used ends build() with an error and no body. build() leaves the
 * builder unchanged, so a second call reads the files afresh.
 */
#include "platform/net/multipart.h"

#include <random>

#include "platform/system/files.h"

namespace qv {

namespace {
std::string randomBoundary() {
  static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  std::mt19937_64 gen(rd());
  std::string b = "----QuorvineFormBoundary";
  for (int i = 0; i < 24; ++i) b += digits[gen() % 36];
  return b;
}

// Quotes and line breaks cannot be part of a quoted header value: drop them.
std::string headerSafe(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '"' && c != '\r' && c != '\n') out += c;
  return out;
}
}  // namespace

MultipartBuilder::MultipartBuilder() : boundary_(randomBoundary()) {}
MultipartBuilder::MultipartBuilder(std::string boundary) : boundary_(std::move(boundary)) {}

MultipartBuilder& MultipartBuilder::addField(std::string name, std::string value) {
  parts_.push_back(Part{std::move(name), std::move(value), {}, {}, {}});
  return *this;
}

MultipartBuilder& MultipartBuilder::addFile(std::string name, std::string path, std::string mimeType,
                                            std::string fileName) {
  parts_.push_back(Part{std::move(name), {}, std::move(path), std::move(mimeType), std::move(fileName)});
  return *this;
}

Result<MultipartBody> MultipartBuilder::build() const {
  MultipartBody out;
  out.contentType = "multipart/form-data; boundary=" + boundary_;
  std::string& b = out.body;
  for (const Part& p : parts_) {
    b += "--" + boundary_ + "\r\n";
    b += "Content-Disposition: form-data; name=\"" + headerSafe(p.name) + "\"";
    if (p.path.empty()) {
      b += "\r\n\r\n";
      // A receiver ends a part where it meets the separator, so a value holding the boundary could
      // be cut short; the build fails instead.
      if (p.value.find(boundary_) != std::string::npos) return Error{-1, "the boundary occurs in field \"" + p.name + "\""};
      b += p.value;
    } else {
      auto data = files::read(p.path);
      if (!data) return Error{data.error().code, "cannot read the file of part \"" + p.name + "\": " + data.error().message};
      b += "; filename=\"" + headerSafe(p.fileName) + "\"\r\n";
      b += "Content-Type: " + headerSafe(p.mimeType) + "\r\n\r\n";
      if (data->find(boundary_) != std::string::npos) return Error{-1, "the boundary occurs in file part \"" + p.name + "\""};
      b += *data;
    }
    // This line break belongs to the separator that follows, not to the part's data, so it is
    // written even after a file that ends in one.
    b += "\r\n";
  }
  b += "--" + boundary_ + "--\r\n";
  return out;
}

}  // namespace qv
