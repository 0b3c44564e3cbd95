// bzip2 decoding: block headers, Huffman-coded move-to-front symbols, the
// inverse block sort through a link array and the final run expansion.
#include "core/zip/bzip2.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "core/streams/stream_utils.h"
#include "core/streams/window_stream.h"
#include "core/zip/zip_reader.h"

namespace {

constexpr uint32_t kCrcPolynomial = 0x04C11DB7;
constexpr uint64_t kBlockMagic = 0x314159265359;
constexpr uint64_t kEndMagic = 0x177245385090;
constexpr int32_t kWorkBufferSize = 65536;

// Tables[k][b]: the CRC of byte b followed by k zero bytes, for eight bytes
// per step.
struct TCrcTables {
  uint32_t Table[8][256];
};

constexpr TCrcTables MakeCrcTables() {
  TCrcTables tables{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t crc = b << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ kCrcPolynomial : crc << 1;
    }
    tables.Table[0][b] = crc;
  }
  for (int k = 1; k < 8; ++k) {
    for (uint32_t b = 0; b < 256; ++b) {
      const uint32_t previous = tables.Table[k - 1][b];
      tables.Table[k][b] = (previous << 8) ^ tables.Table[0][previous >> 24];
    }
  }
  return tables;
}

constexpr TCrcTables kCrcTables = MakeCrcTables();

uint64_t LoadBigEndian64(const uint8_t* p) {
  uint64_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::little) {
    value = __builtin_bswap64(value);
  }
  return value;
}

enum class TBlockResult { kBlock, kEnd, kFault };

using TState = TBZip2DecoderState;

// A supplied bit beyond the end of the input makes any fault a read failure.
bool InputOverrun(const TState& s) { return s.BitsLeft < s.PhantomBits; }

// Every fault of the input ends here: decoding stops and is never verified.
TBlockResult Fault(TState& s) {
  s.Broken = true;
  s.ErrorCode = InputOverrun(s) ? -2 : -3;
  return TBlockResult::kFault;
}

#define BZIP2_CHECK(condition) \
  do {                         \
    if (!(condition)) {        \
      return Fault(s);         \
    }                          \
  } while (false)

bool FillInput(TState& s) {
  if (s.InputFailed) {
    return false;
  }
  const int32_t wanted = s.BulkInput ? kBZip2InputSize : 1;
  const int32_t n = s.Source->Read(s.Input, wanted);
  if (n <= 0) {
    s.InputFailed = true;
    return false;
  }
  s.InputPos = 0;
  s.InputEnd = std::min(n, wanted);
  return true;
}

// Tops the bit buffer up from the input, calling the source only while
// fewer than `need` bits are held, so no byte is fetched before it is due.
// Past the end of the input zero bytes stand in.
void RefillBits(TState& s, int32_t need) {
  while (s.BitsLeft <= 56) {
    if (s.InputPos == s.InputEnd) {
      if (s.BitsLeft >= need) {
        return;
      }
      if (!FillInput(s)) {
        s.PhantomBits += 8;
        s.BitsLeft += 8;
        continue;
      }
    }
    s.BitBuffer |= uint64_t{s.Input[s.InputPos++]} << (56 - s.BitsLeft);
    s.BitsLeft += 8;
  }
}

// n is 1 to 32.
uint32_t GetBits(TState& s, int32_t n) {
  if (s.BitsLeft < n) {
    RefillBits(s, n);
  }
  const auto value = static_cast<uint32_t>(s.BitBuffer >> (64 - n));
  s.BitBuffer <<= n;
  s.BitsLeft -= n;
  return value;
}

// Positions the source right after the last byte used, so that read-ahead
// never shows.
void GiveBackInput(TState& s) {
  if (!s.BulkInput) {
    return;
  }
  const int64_t unused =
      int64_t{s.InputEnd - s.InputPos} + std::max(0, s.BitsLeft - s.PhantomBits) / 8;
  if (unused > 0) {
    s.Source->Seek(-unused, kSeekFromCurrent);
  }
  s.InputPos = s.InputEnd = 0;
  s.BitBuffer = 0;
  s.BitsLeft = 0;
}

void BuildTable(TBZip2HuffmanTable& table, const uint8_t* lengths, int32_t alphabetSize) {
  int32_t counts[kBZip2MaxCodeLength + 1] = {};
  for (int32_t i = 0; i < alphabetSize; ++i) {
    ++counts[lengths[i]];
  }
  int32_t next[kBZip2MaxCodeLength + 1];
  int32_t cumulative = 0;
  for (int32_t length = 1; length <= kBZip2MaxCodeLength; ++length) {
    next[length] = cumulative;
    cumulative += counts[length];
  }
  for (int32_t i = 0; i < alphabetSize; ++i) {
    table.Perm[next[lengths[i]]++] = static_cast<uint16_t>(i);
  }

  // Canonical codes: within one length the codes count up in symbol order,
  // and the first code of the next length follows the last one shifted left.
  // Over-full length sets decode the same way, the later codes unreachable.
  std::memset(table.Fast, 0, sizeof table.Fast);
  int32_t code = 0;
  cumulative = 0;
  table.Limit[0] = -1;
  table.Base[0] = 0;
  for (int32_t length = 1; length <= kBZip2MaxCodeLength; ++length) {
    const int32_t count = counts[length];
    table.Limit[length] = code + count - 1;
    table.Base[length] = code - cumulative;
    if (length <= kBZip2FastBits) {
      const int32_t last = std::min(code + count - 1, (1 << length) - 1);
      const int32_t shift = kBZip2FastBits - length;
      for (int32_t value = code; value <= last; ++value) {
        const uint16_t entry =
            static_cast<uint16_t>(table.Perm[cumulative + value - code] | (length << 9));
        std::fill(table.Fast + (value << shift), table.Fast + ((value + 1) << shift), entry);
      }
    }
    cumulative += count;
    code = (code + count) << 1;
  }
}

// Reads the symbols of one block into the low bytes of the link array.
// Hot loop: the bit buffer and input position live in locals, the common
// code lengths cost one table look-up, and the input is refilled eight
// bytes at a time.
TBlockResult DecodeSymbols(TState& s) {
  const uint32_t blockLimit = uint32_t{s.BlockSizeDigit} * kBZip2BlockUnit;
  uint32_t* const links = s.Links.get();
  const uint32_t endOfBlock = static_cast<uint32_t>(s.AlphabetSize - 1);
  uint8_t* const mtf = s.Mtf;
  std::memcpy(mtf, s.SymbolToByte, sizeof s.Mtf);
  int32_t counts[256] = {};

  uint64_t bitBuffer = s.BitBuffer;
  int32_t bitsLeft = s.BitsLeft;
  int32_t inputPos = s.InputPos;
  int32_t inputEnd = s.InputEnd;
  const auto saveBits = [&] {
    s.BitBuffer = bitBuffer;
    s.BitsLeft = bitsLeft;
    s.InputPos = inputPos;
  };
  const auto loadBits = [&] {
    bitBuffer = s.BitBuffer;
    bitsLeft = s.BitsLeft;
    inputPos = s.InputPos;
    inputEnd = s.InputEnd;
  };

  uint32_t stored = 0;
  uint32_t run = 0;
  uint32_t runWeight = 1;
  int32_t selector = 0;
  int32_t groupLeft = 0;
  const TBZip2HuffmanTable* table = nullptr;
  for (;;) {
    if (groupLeft == 0) {
      saveBits();
      BZIP2_CHECK(selector < s.SelectorCount && !InputOverrun(s));
      table = &s.Tables[s.Selectors[selector++]];
      groupLeft = kBZip2SymbolsPerGroup;
    }
    --groupLeft;

    if (bitsLeft < 32) {
      if (inputEnd - inputPos >= 8) {
        // Bits of a byte not yet counted land where that byte belongs, so
        // the next refill ORs in the same values.
        bitBuffer |= LoadBigEndian64(s.Input + inputPos) >> bitsLeft;
        const int32_t bytes = (63 - bitsLeft) >> 3;
        inputPos += bytes;
        bitsLeft += bytes << 3;
      } else if (bitsLeft < kBZip2MaxCodeLength) {
        saveBits();
        RefillBits(s, kBZip2MaxCodeLength);
        loadBits();
      }
    }

    uint32_t symbol;
    int32_t length;
    const uint32_t entry = table->Fast[bitBuffer >> (64 - kBZip2FastBits)];
    if (entry != 0) {
      symbol = entry & 511;
      length = static_cast<int32_t>(entry >> 9);
    } else {
      length = kBZip2FastBits + 1;
      auto code = static_cast<int32_t>(bitBuffer >> (64 - length));
      while (code > table->Limit[length]) {
        ++length;
        if (length > kBZip2MaxCodeLength) {
          saveBits();
          return Fault(s);
        }
        code = static_cast<int32_t>(bitBuffer >> (64 - length));
      }
      const int32_t offset = code - table->Base[length];
      if (offset < 0 || offset >= s.AlphabetSize) {
        saveBits();
        return Fault(s);
      }
      symbol = table->Perm[offset];
    }
    bitBuffer <<= length;
    bitsLeft -= length;

    if (symbol <= 1) {
      // RUNA adds the weight, RUNB twice the weight; checked as it grows so
      // that no run can pass the block size.
      run += runWeight << symbol;
      runWeight <<= 1;
      if (run > blockLimit - stored) {
        saveBits();
        return Fault(s);
      }
      continue;
    }
    if (run != 0) {
      const uint8_t b = mtf[0];
      counts[b] += static_cast<int32_t>(run);
      std::fill(links + stored, links + stored + run, uint32_t{b});
      stored += run;
      run = 0;
      runWeight = 1;
    }
    if (symbol == endOfBlock) {
      break;
    }
    if (stored >= blockLimit) {
      saveBits();
      return Fault(s);
    }
    const uint32_t index = symbol - 1;
    const uint8_t b = mtf[index];
    if (index < 8) {
      for (uint32_t i = index; i > 0; --i) {
        mtf[i] = mtf[i - 1];
      }
    } else {
      std::memmove(mtf + 1, mtf, index);
    }
    mtf[0] = b;
    ++counts[b];
    links[stored++] = b;
  }
  saveBits();
  BZIP2_CHECK(!InputOverrun(s));
  s.BlockLength = static_cast<int32_t>(stored);
  std::memcpy(s.ByteCounts, counts, sizeof counts);
  s.ByteCounts[256] = s.BlockLength;
  return TBlockResult::kBlock;
}

TBlockResult DecodeBlockHeader(TState& s) {
  const uint64_t magic = uint64_t{GetBits(s, 24)} << 24 | GetBits(s, 24);
  if (magic == kEndMagic) {
    s.StoredStreamCrc = GetBits(s, 32);
    BZIP2_CHECK(!InputOverrun(s));
    s.EndMarkerSeen = true;
    GiveBackInput(s);
    return TBlockResult::kEnd;
  }
  BZIP2_CHECK(magic == kBlockMagic);
  ++s.BlockCount;
  s.StoredBlockCrc = GetBits(s, 32);
  s.BlockCrc = 0xFFFFFFFF;
  s.Randomised = GetBits(s, 1) != 0;
  s.OriginPointer = GetBits(s, 24);
  BZIP2_CHECK(s.OriginPointer <= uint32_t{s.BlockSizeDigit} * kBZip2BlockUnit);

  // The byte values in use, in 16 ranges of 16.
  s.InUse16 = static_cast<uint16_t>(GetBits(s, 16));
  std::memset(s.InUse, 0, sizeof s.InUse);
  s.InUseCount = 0;
  for (int32_t range = 0; range < 16; ++range) {
    if ((s.InUse16 & (0x8000 >> range)) == 0) {
      continue;
    }
    const uint32_t bits = GetBits(s, 16);
    for (int32_t i = 0; i < 16; ++i) {
      if ((bits & (0x8000u >> i)) != 0) {
        const int32_t value = range * 16 + i;
        s.InUse[value >> 3] |= static_cast<uint8_t>(0x80 >> (value & 7));
        s.SymbolToByte[s.InUseCount++] = static_cast<uint8_t>(value);
      }
    }
  }
  BZIP2_CHECK(s.InUseCount > 0);
  s.AlphabetSize = s.InUseCount + 2;

  s.GroupCount = static_cast<uint8_t>(GetBits(s, 3));
  BZIP2_CHECK(s.GroupCount >= 1 && s.GroupCount <= kBZip2MaxGroups);
  s.SelectorCount = static_cast<int32_t>(GetBits(s, 15));
  BZIP2_CHECK(s.SelectorCount >= 1 && s.SelectorCount <= kBZip2MaxSelectors);
  uint8_t order[kBZip2MaxGroups];
  for (int32_t i = 0; i < kBZip2MaxGroups; ++i) {
    order[i] = static_cast<uint8_t>(i);
  }
  for (int32_t i = 0; i < s.SelectorCount; ++i) {
    int32_t j = 0;
    while (GetBits(s, 1) != 0) {
      ++j;
      BZIP2_CHECK(j < s.GroupCount);
    }
    const uint8_t group = order[j];
    for (; j > 0; --j) {
      order[j] = order[j - 1];
    }
    order[0] = group;
    s.Selectors[i] = group;
  }
  BZIP2_CHECK(!InputOverrun(s));

  for (int32_t t = 0; t < s.GroupCount; ++t) {
    auto length = static_cast<int32_t>(GetBits(s, 5));
    for (int32_t i = 0; i < s.AlphabetSize; ++i) {
      for (;;) {
        BZIP2_CHECK(length >= 1 && length <= kBZip2MaxCodeLength);
        if (GetBits(s, 1) == 0) {
          break;
        }
        length += GetBits(s, 1) == 0 ? 1 : -1;
      }
      s.CodeLengths[t][i] = static_cast<uint8_t>(length);
    }
  }
  BZIP2_CHECK(!InputOverrun(s));
  for (int32_t t = 0; t < s.GroupCount; ++t) {
    BuildTable(s.Tables[t], s.CodeLengths[t], s.AlphabetSize);
  }
  return TBlockResult::kBlock;
}

// The walk through the links is a chain of dependent loads, one per byte,
// so a single walk waits on memory at every step. The chain is cut at up to
// kBZip2Walkers marked entries and the pieces are walked side by side, each
// until it runs into a mark; where each piece ended puts them in order. Links
// that form more than one cycle (a block that repeats itself) are walked
// plainly from the start, as the format defines.
void WalkLinks(TState& s) {
  constexpr uint32_t kMark = 0x80000000u;
  constexpr uint16_t kNoChunk = 0xFFFF;
  uint32_t* const links = s.Links.get();
  uint8_t* const pool = s.Walked.get();
  const auto n = static_cast<uint32_t>(s.BlockLength);
  const uint32_t first = links[s.OriginPointer] >> 8;
  s.LinkPos = first;

  const auto walkers = static_cast<int32_t>(
      std::clamp<uint32_t>(n / (4 * kBZip2ChunkSize), 1, kBZip2Walkers));
  uint32_t start[kBZip2Walkers];
  int32_t count = 0;
  start[count++] = first;
  for (int32_t j = 1; j < walkers; ++j) {
    const auto row = static_cast<uint32_t>(uint64_t{n} * static_cast<uint32_t>(j) / static_cast<uint32_t>(walkers));
    if (row != first) {
      start[count++] = row;
    }
  }
  for (int32_t w = 0; w < count; ++w) {
    links[start[w]] |= kMark;
  }

  uint32_t pos[kBZip2Walkers];
  uint8_t* out[kBZip2Walkers];
  uint8_t* outEnd[kBZip2Walkers];
  uint16_t head[kBZip2Walkers];
  uint16_t chunk[kBZip2Walkers];
  uint32_t endRow[kBZip2Walkers];
  int32_t active[kBZip2Walkers];
  uint16_t nextChunk[kBZip2MaxChunks];
  uint16_t fill[kBZip2MaxChunks];
  int32_t freeChunk = 0;
  for (int32_t w = 0; w < count; ++w) {
    chunk[w] = head[w] = static_cast<uint16_t>(freeChunk++);
    out[w] = pool + chunk[w] * kBZip2ChunkSize;
    outEnd[w] = out[w] + kBZip2ChunkSize;
    const uint32_t entry = links[start[w]] & ~kMark;
    *out[w]++ = static_cast<uint8_t>(entry);
    pos[w] = entry >> 8;
    active[w] = w;
  }
  // Every entry is visited at most once over all walks, so this ends and
  // the chunks suffice.
  int32_t activeCount = count;
  while (activeCount > 0) {
    for (int32_t a = 0; a < activeCount;) {
      const int32_t w = active[a];
      const uint32_t entry = links[pos[w]];
      if ((entry & kMark) != 0) {
        endRow[w] = pos[w];
        fill[chunk[w]] = static_cast<uint16_t>(out[w] - (pool + chunk[w] * kBZip2ChunkSize));
        nextChunk[chunk[w]] = kNoChunk;
        active[a] = active[--activeCount];
        continue;
      }
      if (out[w] == outEnd[w]) {
        fill[chunk[w]] = kBZip2ChunkSize;
        const auto next = static_cast<uint16_t>(freeChunk++);
        nextChunk[chunk[w]] = next;
        chunk[w] = next;
        out[w] = pool + next * kBZip2ChunkSize;
        outEnd[w] = out[w] + kBZip2ChunkSize;
      }
      *out[w]++ = static_cast<uint8_t>(entry);
      pos[w] = entry >> 8;
      ++a;
    }
  }
  for (int32_t w = 0; w < count; ++w) {
    links[start[w]] &= ~kMark;
  }

  // From the first piece, each one is followed by the piece whose start it
  // ran into, until the first comes round again.
  uint32_t total = 0;
  int32_t chunks = 0;
  int32_t w = 0;
  for (int32_t visited = 0; visited < count; ++visited) {
    for (uint16_t c = head[w]; c != kNoChunk; c = nextChunk[c]) {
      s.ChunkOrder[chunks] = c;
      s.ChunkFill[chunks++] = fill[c];
      total += fill[c];
    }
    int32_t next = 0;
    while (next < count && start[next] != endRow[w]) {
      ++next;
    }
    if (next == 0 || next == count) {
      break;
    }
    w = next;
  }
  if (total == n) {
    s.ChunkCount = chunks;
    return;
  }

  ++s.PlainWalkCount;
  uint32_t p = first;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = links[p];
    pool[i] = static_cast<uint8_t>(entry);
    p = entry >> 8;
  }
  s.ChunkCount = static_cast<int32_t>((n + kBZip2ChunkSize - 1) / kBZip2ChunkSize);
  for (int32_t c = 0; c < s.ChunkCount; ++c) {
    s.ChunkOrder[c] = static_cast<uint16_t>(c);
    s.ChunkFill[c] = static_cast<uint16_t>(std::min<uint32_t>(kBZip2ChunkSize, n - static_cast<uint32_t>(c) * kBZip2ChunkSize));
  }
}

TBlockResult DecodeBlock(TState& s) {
  TBlockResult result = DecodeBlockHeader(s);
  if (result != TBlockResult::kBlock) {
    return result;
  }
  result = DecodeSymbols(s);
  if (result != TBlockResult::kBlock) {
    return result;
  }
  BZIP2_CHECK(s.OriginPointer < static_cast<uint32_t>(s.BlockLength));

  // Each entry links to the next one of the sorted order.
  uint32_t* const links = s.Links.get();
  int32_t start[256];
  int32_t sum = 0;
  for (int32_t b = 0; b < 256; ++b) {
    start[b] = sum;
    sum += s.ByteCounts[b];
  }
  const auto length = static_cast<uint32_t>(s.BlockLength);
  for (uint32_t i = 0; i < length; ++i) {
    links[start[links[i] & 0xFF]++] |= i << 8;
  }

  WalkLinks(s);
  s.BytesLeft = s.BlockLength;
  s.ChunkIndex = 0;
  s.WalkPos = s.Walked.get() + s.ChunkOrder[0] * kBZip2ChunkSize;
  s.WalkEnd = s.WalkPos + s.ChunkFill[0];
  s.LastByte = -1;
  s.Repeat = 0;
  s.RandCountdown = 0;
  s.RandIndex = 0;
  if (s.Randomised) {
    ++s.RandomisedBlockCount;
  }
  return TBlockResult::kBlock;
}

void EndDecoding(TState& s) {
  s.Ended = true;
  s.Verified = !s.Broken && s.EndMarkerSeen && (!s.Verify || s.StreamCrc == s.StoredStreamCrc);
  if (s.ErrorCode == 0) {
    s.ErrorCode = -3;
  }
}

// False when the block's CRC is wrong; decoding has then ended.
bool FinishBlock(TState& s) {
  s.BlockCrc = ~s.BlockCrc;
  s.BytesLeft = -1;
  if (s.BlockCrc != s.StoredBlockCrc) {
    s.Broken = true;
    s.ErrorCode = -3;
    EndDecoding(s);
    return false;
  }
  s.StreamCrc = RotateLeft32(s.StreamCrc, 1) ^ s.BlockCrc;
  return true;
}

// Expands the walked bytes into out: four equal bytes and a count byte
// give the four and count more; randomised blocks flip bytes first.
// Hot loop over bytes already in order, so a compare or two per byte; the
// CRC is taken over the output afterwards.
template <bool kRandomised>
uint8_t* ExpandBlock(TState& s, uint8_t* out, uint8_t* const end) {
  const uint8_t* in = s.WalkPos;
  const uint8_t* inEnd = s.WalkEnd;
  int32_t last = s.LastByte;
  int32_t repeat = s.Repeat;
  int32_t countdown = s.RandCountdown;
  int32_t randIndex = s.RandIndex;
  while (out < end) {
    if (in == inEnd) {
      if (s.ChunkIndex + 1 >= s.ChunkCount) {
        s.BytesLeft = 0;
        break;
      }
      ++s.ChunkIndex;
      in = s.Walked.get() + s.ChunkOrder[s.ChunkIndex] * kBZip2ChunkSize;
      inEnd = in + s.ChunkFill[s.ChunkIndex];
      continue;
    }
    const uint8_t* const segmentStart = in;
    while (in < inEnd && out < end) {
      int32_t b = *in++;
      if constexpr (kRandomised) {
        if (countdown == 0) {
          countdown = kBZip2RandomNumbers[randIndex];
          randIndex = (randIndex + 1) & 511;
        }
        --countdown;
        if (countdown == 1) {
          b ^= 1;
        }
      }
      if (repeat == 4) {
        // b counts further copies of the four bytes before it.
        const auto runByte = static_cast<uint8_t>(last);
        const auto room = static_cast<int32_t>(end - out);
        const int32_t n = std::min(b, room);
        std::memset(out, runByte, static_cast<size_t>(n));
        out += n;
        if (b > room) {
          s.RunLeft = b - room;
          s.RunByte = runByte;
        }
        repeat = 0;
        last = -1;
        continue;
      }
      if (b == last) {
        ++repeat;
      } else {
        last = b;
        repeat = 1;
      }
      *out++ = static_cast<uint8_t>(b);
    }
    s.BytesLeft -= static_cast<int32_t>(in - segmentStart);
  }
  s.WalkPos = in;
  s.WalkEnd = inEnd;
  s.LastByte = last;
  s.Repeat = repeat;
  s.RandCountdown = countdown;
  s.RandIndex = randIndex;
  return out;
}

}  // namespace

uint32_t Crc32MsbUpdate(uint32_t crc, uint8_t b) {
  return (crc << 8) ^ kCrcTables.Table[0][(crc >> 24) ^ b];
}

uint32_t Crc32MsbUpdateBuffer(uint32_t crc, const void* buffer, int32_t count) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  const auto& t = kCrcTables.Table;
  for (; count >= 8; count -= 8, p += 8) {
    const uint32_t c = crc ^ (uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
    crc = t[7][c >> 24] ^ t[6][(c >> 16) & 0xFF] ^ t[5][(c >> 8) & 0xFF] ^ t[4][c & 0xFF] ^
          t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; count > 0; --count, ++p) {
    crc = Crc32MsbUpdate(crc, *p);
  }
  return crc;
}

uint32_t RotateLeft32(uint32_t value, int32_t count) {
  return std::rotl(value, count);
}

bool BZip2Open(TBZip2DecoderState& s, TBaseStream& source, bool verify) {
  s.Links.reset();
  s.Walked.reset();
  s.Source = &source;
  s.Verify = verify;
  s.StoredBlockCrc = s.StoredStreamCrc = s.BlockCrc = s.StreamCrc = 0;
  s.Randomised = false;
  s.RandCountdown = s.RandIndex = 0;
  s.BlockSizeDigit = 0;
  s.BlockLength = 0;
  s.RunLeft = 0;
  s.LastByte = -1;
  s.Repeat = 0;
  s.LinkPos = 0;
  s.BytesLeft = -1;
  s.OriginPointer = 0;
  s.BlockCount = s.RandomisedBlockCount = s.PlainWalkCount = 0;
  s.BitBuffer = 0;
  s.BitsLeft = s.PhantomBits = 0;
  s.InputFailed = false;
  s.InputPos = s.InputEnd = 0;
  s.ErrorCode = 0;
  s.Broken = s.Ended = s.EndMarkerSeen = s.Verified = false;
  s.Unfilled = 0;

  uint8_t header[4];
  if (!ReadExact(source, header, 4) || header[0] != 'B' || header[1] != 'Z' || header[2] != 'h' ||
      header[3] < '1' || header[3] > '9') {
    return false;
  }
  s.BlockSizeDigit = static_cast<uint8_t>(header[3] - '0');
  // Every entry is written before it is read, so the array is not cleared.
  uint32_t* links = nullptr;
  if (!TryGetMem(links, s.BlockSizeDigit * kBZip2BlockUnit * 4)) {
    return false;
  }
  s.Links.reset(links);
  uint8_t* walked = nullptr;
  const int32_t chunks = (s.BlockSizeDigit * kBZip2BlockUnit + kBZip2ChunkSize - 1) / kBZip2ChunkSize;
  if (!TryGetMem(walked, (chunks + kBZip2Walkers) * kBZip2ChunkSize)) {
    return false;
  }
  s.Walked.reset(walked);
  int64_t position = 0;
  s.BulkInput = source.GetPosition(position);
  return true;
}

int32_t BZip2Read(TBZip2DecoderState& s, void* buffer, int32_t count) {
  s.Unfilled = 0;
  if (count <= 0 || s.Ended || !s.Links) {
    return 0;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  uint8_t* const end = out + count;
  // The first byte of this call that belongs to the open block.
  uint8_t* blockStart = out;
  while (out < end) {
    if (s.RunLeft > 0) {
      const auto n = static_cast<int32_t>(std::min<int64_t>(s.RunLeft, end - out));
      std::memset(out, s.RunByte, static_cast<size_t>(n));
      out += n;
      s.RunLeft -= n;
      continue;
    }
    if (s.BytesLeft > 0) {
      out = s.Randomised ? ExpandBlock<true>(s, out, end) : ExpandBlock<false>(s, out, end);
      continue;
    }
    if (s.BytesLeft == 0) {
      s.BlockCrc = Crc32MsbUpdateBuffer(s.BlockCrc, blockStart, static_cast<int32_t>(out - blockStart));
      blockStart = out;
      if (!FinishBlock(s)) {
        break;
      }
    }
    if (DecodeBlock(s) != TBlockResult::kBlock) {
      EndDecoding(s);
      break;
    }
    blockStart = out;
  }
  if (!s.Ended) {
    s.BlockCrc = Crc32MsbUpdateBuffer(s.BlockCrc, blockStart, static_cast<int32_t>(out - blockStart));
  }
  s.Unfilled = static_cast<int32_t>(end - out);
  return count - s.Unfilled;
}

TBZip2Stream::TBZip2Stream(TBaseStream& source, bool verify) {
  failed_ = !BZip2Open(state_, source, verify);
}

int32_t TBZip2Stream::Read(void* buffer, int32_t count) {
  return failed_ ? 0 : BZip2Read(state_, buffer, count);
}

int32_t TBZip2Stream::Write(const void* /*buffer*/, int32_t /*count*/) { return 0; }
bool TBZip2Stream::Seek(int64_t /*offset*/, uint8_t /*origin*/) { return false; }
bool TBZip2Stream::GetPosition(int64_t& /*position*/) { return false; }
bool TBZip2Stream::SetPosition(int64_t /*position*/) { return false; }
bool TBZip2Stream::GetSize(int64_t& /*size*/) { return false; }
bool TBZip2Stream::SetSize(int64_t /*size*/) { return false; }
bool TBZip2Stream::Eof() { return StreamEOF(*this); }
int32_t TBZip2Stream::ReadByte() { return ReadByteByRead(*this); }

bool TBZip2Stream::HasError() const { return failed_ || !state_.Verified; }

uint8_t DecodeBZip2Entry(TBaseStream& source, TBaseStream& dest, bool verify,
                         int64_t compressedSize, int64_t uncompressedSize) {
  // Reading stays inside the entry; a source that cannot say where it is
  // cannot be windowed and is read as it is.
  int64_t start = 0;
  std::optional<TWindowStream> window;
  if (source.GetPosition(start)) {
    window.emplace(source, start, std::max<int64_t>(compressedSize, 0));
  }
  TBaseStream& input = window ? static_cast<TBaseStream&>(*window) : source;

  const std::unique_ptr<TBZip2Stream> stream(new (std::nothrow) TBZip2Stream(input, verify));
  uint8_t* raw = nullptr;
  if (!stream || !TryGetMem(raw, kWorkBufferSize)) {
    return 5;
  }
  const TBufferPtr buffer(raw);

  // Asking for one byte more than may still come shows an oversized stream
  // without decoding further.
  const int64_t limit = std::clamp<int64_t>(uncompressedSize, 0, kMaxZipEntrySize);
  int64_t written = 0;
  for (;;) {
    const auto request = static_cast<int32_t>(std::min<int64_t>(kWorkBufferSize, limit - written + 1));
    const int32_t n = stream->Read(buffer.get(), request);
    if (n <= 0) {
      return stream->HasError() ? 6 : 0;
    }
    if (n > limit - written) {
      WriteExact(dest, buffer.get(), static_cast<int32_t>(limit - written));
      return 1;
    }
    if (!WriteExact(dest, buffer.get(), n)) {
      return 5;
    }
    written += n;
  }
}
