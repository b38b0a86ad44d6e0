#pragma once
// The test's own reading of a multipart/form-data body: its parts in order, each with its name, file
// name, content type and content, and the boundary named by a content type.
#include <string>
#include <vector>

namespace qv::test {

struct FormPart {
  std::string name, fileName, contentType, content;
  bool operator==(const FormPart&) const = default;
};

// The parts of a multipart body, in order (the test's own reading of the wire form).
inline std::vector<FormPart> decodeForm(const std::string& body, const std::string& boundary) {
  std::vector<FormPart> parts;
  const std::string delimiter = "--" + boundary;
  size_t at = body.find(delimiter);
  while (at != std::string::npos) {
    at += delimiter.size();
    if (body.compare(at, 2, "--") == 0) break;
    at += 2;  // CRLF
    const size_t headersEnd = body.find("\r\n\r\n", at);
    const size_t next = body.find("\r\n" + delimiter, headersEnd);
    if (headersEnd == std::string::npos || next == std::string::npos) break;
    const std::string headers = body.substr(at, headersEnd - at);
    FormPart p;
    auto quoted = [&](const std::string& key) {
      size_t k = headers.find(key + "=\"");
      if (k == std::string::npos) return std::string();
      k += key.size() + 2;
      return headers.substr(k, headers.find('"', k) - k);
    };
    p.name = quoted("name");
    p.fileName = quoted("filename");
    if (size_t c = headers.find("Content-Type: "); c != std::string::npos)
      p.contentType = headers.substr(c + 14);
    p.content = body.substr(headersEnd + 4, next - headersEnd - 4);
    parts.push_back(p);
    at = next + 2;
  }
  return parts;
}

inline std::string boundaryOf(const std::string& contentType) {
  const std::string key = "boundary=";
  size_t at = contentType.find(key);
  return at == std::string::npos ? std::string() : contentType.substr(at + key.size());
}

// The part named `name` of a request's body with its content type, or an empty part.
inline FormPart formPart(const std::string& body, const std::string& contentType, const std::string& name) {
  for (FormPart& p : decodeForm(body, boundaryOf(contentType)))
    if (p.name == name) return p;
  return {};
}

}  // namespace qv::test
