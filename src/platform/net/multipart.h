#pragma once
// A multipart/form-data body: text fields in the order added and file parts with their MIME type
// and file name. The files are read when the body is built, so a later change of a file cannot
// change a body already handed to a request.
#include <string>
#include <vector>

#include "platform/system/result.h"

namespace qv {

struct MultipartBody {
  std::string body;         // the bytes to POST
  std::string contentType;  // "multipart/form-data; boundary=..."
};

class MultipartBuilder {
 public:
  MultipartBuilder();
  // A boundary of one's own (tests); it must not occur in any part.
  explicit MultipartBuilder(std::string boundary);

  MultipartBuilder& addField(std::string name, std::string value);
  // The file at `path`, sent with `mimeType` under `fileName` ("filename" of the part).
  MultipartBuilder& addFile(std::string name, std::string path, std::string mimeType, std::string fileName);

  // Reads the files and lays out the body. Fails when a file cannot be read.
  Result<MultipartBody> build() const;

  const std::string& boundary() const { return boundary_; }

 private:
  struct Part {
    std::string name, value;             // a field
    std::string path, mimeType, fileName;  // a file (path not empty)
  };
  std::string boundary_;
  std::vector<Part> parts_;
};

}  // namespace qv
