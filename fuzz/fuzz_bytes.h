#pragma once
// The input of a fuzz target read as a stream of choices: a byte at a time, eight as one wide
// number, a short text, or what is left; past the end every read gives zeros.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::fuzz {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool done() const { return pos_ >= size_; }
  int64_t wide() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | next();
    return static_cast<int64_t>(v);
  }
  // Up to 89 bytes, the first giving the length.
  std::string text() {
    std::string s;
    for (int n = next() % 90; n > 0; --n) s += static_cast<char>(next());
    return s;
  }
  std::string_view rest() const {
    return {reinterpret_cast<const char*>(data_ + pos_), pos_ < size_ ? size_ - pos_ : 0};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace qv::fuzz
