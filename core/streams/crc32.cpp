// CRC-32 register update. Results equal the byte-at-a-time table; long
// buffers go through carry-less multiplication folding when the processor
// has it, otherwise through sixteen tables that take 16 bytes per step.
#include "core/streams/crc32.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANE_CRC32_CLMUL 1
#endif

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr int kSlices = 16;

using TCrcTables = std::array<std::array<uint32_t, 256>, kSlices>;

// tables[k][b] is the register after b followed by k zero bytes.
constexpr TCrcTables MakeTables() {
  TCrcTables tables{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
    tables[0][b] = c;
  }
  for (int k = 1; k < kSlices; ++k) {
    for (uint32_t b = 0; b < 256; ++b) {
      const uint32_t prev = tables[k - 1][b];
      tables[k][b] = (prev >> 8) ^ tables[0][prev & 0xFFu];
    }
  }
  return tables;
}

constexpr TCrcTables kTables = MakeTables();

uint32_t UpdateBytes(uint32_t crc, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = (crc >> 8) ^ kTables[0][(crc ^ p[i]) & 0xFFu];
  return crc;
}

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Sixteen bytes per step, four independent table lookups per word.
uint32_t UpdateSliced(uint32_t crc, const uint8_t* p, size_t n) {
  if constexpr (std::endian::native != std::endian::little) return UpdateBytes(crc, p, n);
  const auto& t = kTables;
  while (n >= 16) {
    const uint32_t a = Load32(p) ^ crc;
    const uint32_t b = Load32(p + 4);
    const uint32_t c = Load32(p + 8);
    const uint32_t d = Load32(p + 12);
    crc = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
          t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
          t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
          t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
    p += 16;
    n -= 16;
  }
  return UpdateBytes(crc, p, n);
}

#if ORVANE_CRC32_CLMUL

// Folding constants of the reflected polynomial: x^k mod P for the fold
// distances (four lanes of 128 bits, one lane, 64 to 32 bits), then P and
// its Barrett quotient for the last reduction.
constexpr uint64_t kFold4Lo = 0x154442BD4u;
constexpr uint64_t kFold4Hi = 0x1C6E41596u;
constexpr uint64_t kFold1Lo = 0x1751997D0u;
constexpr uint64_t kFold1Hi = 0x0CCAA009Eu;
constexpr uint64_t kFold64 = 0x163CD6124u;
constexpr uint64_t kPolyFull = 0x1DB710641u;
constexpr uint64_t kBarrettMu = 0x1F7011641u;

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i acc, __m128i k, __m128i data) {
  const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), data);
}

// Folds n >= 64 bytes (a multiple of 16 is taken; the caller does the rest)
// into the register. Four lanes hide the multiplier's latency.
__attribute__((target("pclmul,sse2"))) uint32_t UpdateFolded(uint32_t crc, const uint8_t* p,
                                                             size_t n) {
  auto load = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = load(p + 16);
  __m128i x2 = load(p + 32);
  __m128i x3 = load(p + 48);
  p += 64;
  n -= 64;

  const __m128i k4 = _mm_set_epi64x(static_cast<long long>(kFold4Hi), static_cast<long long>(kFold4Lo));
  while (n >= 64) {
    x0 = Fold(x0, k4, load(p));
    x1 = Fold(x1, k4, load(p + 16));
    x2 = Fold(x2, k4, load(p + 32));
    x3 = Fold(x3, k4, load(p + 48));
    p += 64;
    n -= 64;
  }

  const __m128i k1 = _mm_set_epi64x(static_cast<long long>(kFold1Hi), static_cast<long long>(kFold1Lo));
  __m128i x = Fold(x0, k1, x1);
  x = Fold(x, k1, x2);
  x = Fold(x, k1, x3);
  while (n >= 16) {
    x = Fold(x, k1, load(p));
    p += 16;
    n -= 16;
  }

  // 128 -> 64 bits.
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  x = _mm_xor_si128(_mm_clmulepi64_si128(x, k1, 0x10), _mm_srli_si128(x, 8));
  // 64 -> 32 bits.
  const __m128i k64 = _mm_set_epi64x(0, static_cast<long long>(kFold64));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k64, 0x00), _mm_srli_si128(x, 4));
  // Barrett reduction to the 32-bit register.
  const __m128i poly = _mm_set_epi64x(static_cast<long long>(kBarrettMu), static_cast<long long>(kPolyFull));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
  x = _mm_xor_si128(x, t);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x, 4)));
}

bool HasClmul() { return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2"); }

#endif

}  // namespace

uint32_t Crc32Update(uint32_t crc, const void* buffer, int32_t count) {
  if (count <= 0) return crc;
  const auto* p = static_cast<const uint8_t*>(buffer);
  size_t n = static_cast<size_t>(count);
#if ORVANE_CRC32_CLMUL
  // Below this the folding set-up costs more than it saves.
  constexpr size_t kFoldMinimum = 128;
  if (n >= kFoldMinimum && HasClmul()) {
    const size_t folded = n & ~static_cast<size_t>(15);
    crc = UpdateFolded(crc, p, folded);
    p += folded;
    n -= folded;
    return UpdateBytes(crc, p, n);
  }
#endif
  return UpdateSliced(crc, p, n);
}

uint32_t Crc32UpdateBytewise(uint32_t crc, const void* buffer, int32_t count) {
  if (count <= 0) return crc;
  return UpdateBytes(crc, static_cast<const uint8_t*>(buffer), static_cast<size_t>(count));
}
