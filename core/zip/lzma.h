// LZMA decoding of zip entries (method 14): the 9-byte zip LZMA header, then
// the range-coded stream, decoded through a circular output window.
#pragma once

#include <cstdint>
#include <memory>

#include "core/streams/base_stream.h"
#include "core/streams/stream_utils.h"

// Decodes one method-14 entry from source (at the entry's first data byte)
// into dest. Never reads more than compressedSize bytes of source. The
// window holds min(dictionary, uncompressedSize) bytes, at least 4096; output
// that would pass uncompressedSize is a failure, and so is an
// uncompressedSize above 256 MiB. An end marker may end the output early;
// the caller's CRC-32 then judges it.
bool DecodeLzmaEntry(TBaseStream& source, TBaseStream& dest, int64_t compressedSize,
                     int64_t uncompressedSize);

// One raw LZMA stream decoder: the probability model and the output window.
class TLzmaDecoder {
 public:
  static constexpr int32_t kPropertiesSize = 5;
  static constexpr int32_t kMinWindowSize = 4096;

  TLzmaDecoder() = default;
  virtual ~TLzmaDecoder() = default;
  TLzmaDecoder(const TLzmaDecoder&) = delete;
  TLzmaDecoder& operator=(const TLzmaDecoder&) = delete;

  // Takes lc/lp/pb and the dictionary size from the 5 property bytes. With
  // limit >= 0 the dictionary is capped at limit. False for a properties
  // byte of 225 or more, a dictionary of 2 GiB or more, or no memory.
  bool SetProperties(const uint8_t* props, int32_t limit);

  // Decodes until outSize bytes are produced or the end marker is met. A
  // match that would pass outSize, or reach before the first byte or beyond
  // the dictionary, fails. With inputLimit >= 0 no more than that many bytes
  // are read from source.
  bool Decode(TBaseStream& source, TBaseStream& target, int64_t outSize,
              int64_t inputLimit = -1);

  int32_t WindowSize() const { return windowSize_; }
  int32_t DictionarySize() const { return dictionarySize_; }
  int32_t DictionaryCheckSize() const { return dictionaryCheckSize_; }

 private:
  class TInput;

  // Writes the window bytes [streamPos_, end) to the target.
  bool Flush(uint32_t end);

  // Output window: bytes [streamPos_, Pos) are not yet written to target_.
  TBufferPtr buffer_;
  int32_t windowSize_ = 0;
  int32_t streamPos_ = 0;
  TBaseStream* target_ = nullptr;

  // The fixed model followed by 0x300 literal probabilities per context.
  std::unique_ptr<uint16_t[]> probs_;
  int32_t probCount_ = 0;
  int32_t lc_ = -1;
  int32_t lp_ = -1;
  int32_t pb_ = 0;

  int32_t dictionarySize_ = -1;
  int32_t dictionaryCheckSize_ = -1;
};
