#include "core/lists/wildcard_match.h"

#include <cstddef>

namespace {

// Units of the character at i: a surrogate pair counts as one character.
size_t CharLength(std::u16string_view s, size_t i) {
  if (i + 1 < s.size() && s[i] >= 0xD800 && s[i] <= 0xDBFF &&
      s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
    return 2;
  }
  return 1;
}

}  // namespace

// Greedy with one backtrack point: on a mismatch the last "*" takes one more
// character. Linear in practice, never exponential.
bool WildcardMatch(std::u16string_view mask, std::u16string_view name) {
  size_t m = 0;
  size_t n = 0;
  size_t starMask = std::u16string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == u'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && mask[m] == u'?') {
      ++m;
      n += CharLength(name, n);
    } else if (m < mask.size() && mask[m] == name[n]) {
      ++m;
      ++n;
    } else if (starMask != std::u16string_view::npos) {
      m = starMask + 1;
      starName += CharLength(name, starName);
      n = starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}
