// The working state of one bzip2 stream. It lives inside TBZip2Stream, so a
// stream costs one allocation for itself and one for the link array.
#pragma once

#include <cstdint>
#include <memory>

#include "core/streams/base_stream.h"
#include "core/streams/stream_utils.h"

inline constexpr int32_t kBZip2MaxGroups = 7;
inline constexpr int32_t kBZip2MaxAlphabet = 258;
inline constexpr int32_t kBZip2MaxSelectors = 18003;
inline constexpr int32_t kBZip2MaxCodeLength = 20;
inline constexpr int32_t kBZip2SymbolsPerGroup = 50;
inline constexpr int32_t kBZip2BlockUnit = 100000;
// Codes up to this many bits are found with one table look-up.
inline constexpr int32_t kBZip2FastBits = 10;
inline constexpr int32_t kBZip2InputSize = 4096;
// The inverse sort runs as this many walks at once, each into chunks of
// kBZip2ChunkSize bytes: a little under 4 KiB, so that the walks' write
// positions do not all fall into the same cache set.
inline constexpr int32_t kBZip2Walkers = 32;
inline constexpr int32_t kBZip2ChunkSize = 4032;
inline constexpr int32_t kBZip2MaxChunks =
    (9 * kBZip2BlockUnit + kBZip2ChunkSize - 1) / kBZip2ChunkSize + kBZip2Walkers;

// One coding table in the canonical form of the format.
struct TBZip2HuffmanTable {
  // Indexed by the next kBZip2FastBits bits: symbol | length << 9, or 0 when
  // the code is longer.
  uint16_t Fast[1 << kBZip2FastBits];
  // Per code length: the largest code of that length (one less than the
  // first code when there is none) and the code minus its index in Perm.
  int32_t Limit[kBZip2MaxCodeLength + 1];
  int32_t Base[kBZip2MaxCodeLength + 1];
  // Symbols ordered by code length, then by value.
  uint16_t Perm[kBZip2MaxAlphabet];
};

struct TBZip2DecoderState {
  TBaseStream* Source = nullptr;  // not owned
  bool Verify = false;

  uint32_t StoredBlockCrc = 0;
  uint32_t StoredStreamCrc = 0;
  uint32_t BlockCrc = 0;
  uint32_t StreamCrc = 0;

  bool Randomised = false;
  int32_t RandCountdown = 0;
  int32_t RandIndex = 0;

  uint8_t BlockSizeDigit = 0;
  // Byte value in the low 8 bits, link to the next entry in the upper 24.
  std::unique_ptr<uint32_t[], TBufferDeleter> Links;
  int32_t BlockLength = 0;

  // The bytes of the walk through Links, in chunks; ChunkOrder lists them in
  // output order and ChunkFill gives their lengths.
  std::unique_ptr<uint8_t[], TBufferDeleter> Walked;
  int32_t ChunkCount = 0;
  int32_t ChunkIndex = 0;
  const uint8_t* WalkPos = nullptr;
  const uint8_t* WalkEnd = nullptr;
  uint16_t ChunkOrder[kBZip2MaxChunks];
  uint16_t ChunkFill[kBZip2MaxChunks];

  // Output not yet delivered: a run of RunByte, and the count of equal bytes
  // just before the walk position (4 means a count byte comes next).
  int32_t RunLeft = 0;
  uint8_t RunByte = 0;
  int32_t LastByte = -1;
  int32_t Repeat = 0;

  uint32_t LinkPos = 0;    // the first entry of the walk
  int32_t BytesLeft = -1;  // walked bytes not yet expanded; -1: no block open
  uint32_t OriginPointer = 0;
  int32_t BlockCount = 0;
  int32_t RandomisedBlockCount = 0;
  int32_t PlainWalkCount = 0;  // blocks whose links formed more than one cycle

  // Bits, most significant first, left-aligned in BitBuffer. Past the end of
  // the input zero bits are supplied and counted in PhantomBits; using any of
  // them is a read failure.
  uint64_t BitBuffer = 0;
  int32_t BitsLeft = 0;
  int32_t PhantomBits = 0;
  bool InputFailed = false;
  // Reads ahead in blocks when the source can be positioned back at the end,
  // else one byte per Read.
  bool BulkInput = false;
  int32_t InputPos = 0;
  int32_t InputEnd = 0;
  uint8_t Input[kBZip2InputSize];

  uint16_t InUse16 = 0;
  uint8_t InUse[32];
  int32_t InUseCount = 0;
  uint8_t SymbolToByte[256];
  int32_t AlphabetSize = 0;

  uint8_t GroupCount = 0;
  int32_t SelectorCount = 0;
  uint8_t Selectors[kBZip2MaxSelectors];
  uint8_t CodeLengths[kBZip2MaxGroups][kBZip2MaxAlphabet];
  TBZip2HuffmanTable Tables[kBZip2MaxGroups];

  int32_t ByteCounts[257];
  uint8_t Mtf[256];

  int32_t ErrorCode = 0;  // 0, -2 read failure, -3 data error or ended
  bool Broken = false;    // a read failure or a data error happened
  int32_t Unfilled = 0;
  bool Ended = false;
  bool EndMarkerSeen = false;
  bool Verified = false;
};
