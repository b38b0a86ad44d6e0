#include "platform/system/codecs.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace qv {

namespace {
QByteArray bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

bool base64Char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string base64Encode(std::string_view in) { return bytes(in).toBase64().toStdString(); }

std::optional<std::string> base64Decode(std::string_view text) {
  // Strict RFC 4648: whole groups of four, "=" only at the end of the last group.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  for (size_t i = 0; i < text.size() - pad; ++i)
    if (!base64Char(static_cast<unsigned char>(text[i]))) return std::nullopt;
  auto r = QByteArray::fromBase64Encoding(bytes(text), QByteArray::AbortOnBase64DecodingErrors);
  if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok) return std::nullopt;
  // Refuse non-canonical texts (bits set in the padding): re-encoding must give the text back.
  std::string out = r.decoded.toStdString();
  if (base64Encode(out) != text) return std::nullopt;
  return out;
}

std::string md5Hex(std::string_view in) {
  return QCryptographicHash::hash(bytes(in), QCryptographicHash::Md5).toHex().toStdString();
}

}  // namespace qv
