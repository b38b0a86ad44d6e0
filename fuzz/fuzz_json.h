#pragma once
// Fuzzed JSON read from the input: any value (of every JSON type, nested a little, plus the
// values a target adds of its own), and a record's key filled mostly with its right value, else
// left out or given any value.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz_bytes.h"

namespace qv::fuzz {

struct JsonFuzz {
  // Values of the target's own (a tall text, escaped markup...), chosen as often as each common one.
  std::vector<std::function<nlohmann::json(Bytes&)>> extra;
  // Doubles that are not finite come as 1e300.
  bool finiteDoubles = false;

  nlohmann::json any(Bytes& b, int depth = 2) const {
    using nlohmann::json;
    const size_t kind = b.next() % (kCommon + extra.size());
    switch (kind) {
      case 0:
        return nullptr;
      case 1:
        return (b.next() & 1) != 0;
      case 2:
        return static_cast<int8_t>(b.next());
      case 3:
        return b.wide();
      case 4: {
        const int64_t bits = b.wide();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return finiteDoubles && !std::isfinite(d) ? 1e300 : d;
      }
      case 5: {
        std::string s;
        for (int n = b.next() % 16; n > 0; --n) s += static_cast<char>(b.next());
        return s;
      }
      case 6:
        return std::to_string(static_cast<int16_t>(b.next() << 8 | b.next()));
      case 7: {
        json a = json::array();
        if (depth > 0)
          for (int n = b.next() % 4; n > 0; --n) a.push_back(any(b, depth - 1));
        return a;
      }
      case 8: {
        json o = json::object();
        if (depth > 0)
          for (int n = b.next() % 3; n > 0; --n)
            o[std::string(1, static_cast<char>('a' + b.next() % 26))] = any(b, depth - 1);
        return o;
      }
      case 9:
        return static_cast<uint64_t>(b.wide());
      default:
        return extra[kind - kCommon](b);
    }
  }

  // `good` four times in six, else the key is left out or given any value.
  void put(nlohmann::json& record, const char* key, Bytes& b, const nlohmann::json& good) const {
    switch (b.next() % 6) {
      case 0:
        return;
      case 1:
        record[key] = any(b);
        return;
      default:
        record[key] = good;
    }
  }

 private:
  static constexpr size_t kCommon = 10;
};

}  // namespace qv::fuzz
