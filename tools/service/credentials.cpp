/*
 * Turns password digests and session tokens into the forms that are stored, and checks a digest
 * against a stored record. Hashing and verifying share pbkdf2 and lowerCase, so a digest in
 * capitals matches the same one in small letters. Salts, tokens and random ids draw on one random
 * source.
 */
#include "service/credentials.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <cctype>

namespace qv::service {

namespace {
// The count is not stored with a record, so changing it makes existing hashes fail to verify. The
// salt is stored, so its length can change for new records.
constexpr int kIterations = 10000;
constexpr int kSaltBytes = 16;

QByteArray bytes(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// PBKDF2 with HMAC-SHA256, one output block (32 bytes).
QByteArray pbkdf2(const QByteArray& secret, const QByteArray& salt) {
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret);
  mac.addData(salt);
  // The block number 1 in big-endian form; the explicit length is needed because the literal
  // starts with a zero byte.
  mac.addData(QByteArray("\x00\x00\x00\x01", 4));
  QByteArray block = mac.result();
  QByteArray result = block;
  // Starts at 1 because the HMAC above counts as the first round; reset keeps the key.
  for (int i = 1; i < kIterations; ++i) {
    mac.reset();
    mac.addData(block);
    block = mac.result();
    for (qsizetype j = 0; j < result.size(); ++j) result[j] = static_cast<char>(result[j] ^ block[j]);
  }
  return result;
}

QByteArray randomBytes(int count) {
  QByteArray out(count, '\0');
  for (int i = 0; i < count; ++i) out[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return out;
}
}  // namespace

bool isPasswordDigest(std::string_view digest) {
  if (digest.size() != 32) return false;
  for (char c : digest)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string passwordDigest(std::string_view password) {
  return QCryptographicHash::hash(bytes(password), QCryptographicHash::Md5).toHex().toStdString();
}

PasswordRecord hashPasswordDigest(std::string_view digest) {
  QByteArray salt = randomBytes(kSaltBytes);
  QByteArray hash = pbkdf2(bytes(lowerCase(digest)), salt);
  return {salt.toStdString(), hash.toStdString()};
}

bool verifyPasswordDigest(std::string_view digest, const PasswordRecord& record) {
  if (!isPasswordDigest(digest)) return false;
  QByteArray hash = pbkdf2(bytes(lowerCase(digest)), bytes(record.salt));
  if (static_cast<size_t>(hash.size()) != record.hash.size()) return false;
  unsigned char difference = 0;
  // Runs over all bytes instead of stopping at the first difference, so the time does not show how
  // much matched.
  for (qsizetype i = 0; i < hash.size(); ++i)
    difference |= static_cast<unsigned char>(hash[i] ^ record.hash[static_cast<size_t>(i)]);
  return difference == 0;
}

std::string newSessionToken() {
  return randomBytes(24).toHex().toStdString();
}

// Without a salt the same token gives the same text, so a session row can be found by equality.
std::string tokenHash(std::string_view token) {
  return QCryptographicHash::hash(bytes(token), QCryptographicHash::Sha256).toHex().toStdString();
}

std::string randomHex(size_t length) {
  std::string out = randomBytes(static_cast<int>((length + 1) / 2)).toHex().toStdString();
  // An odd length rounds up: 5 takes 3 bytes, giving 6 digits, cut to 5.
  out.resize(length);
  return out;
}

}  // namespace qv::service
