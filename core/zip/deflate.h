// Deflate and Deflate64 decoding of zip entries, straight from the pack
// stream into a target stream through a 64 KiB window, or of a whole stream
// held in memory into one buffer.
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"

// The refillable input of one entry. It reads at most the entry's compressed
// size from Source, in blocks of up to 65536 bytes. Owned by the caller, who
// pairs DeflateInputInit with DeflateInputFree.
struct TDeflateInput {
  uint8_t* ReadPtr = nullptr;    // next unread byte of Buffer
  int32_t Available = 0;         // bytes of Buffer not yet read
  uint8_t* Buffer = nullptr;
  int32_t BufferSize = 0;        // min(compressed size, 65536)
  TBaseStream* Source = nullptr; // positioned at the entry's first compressed byte
  int64_t Remaining = 0;         // compressed bytes not yet read from Source
};

// Zeroes input and prepares it for compressedSize bytes of source. False for
// a size of 0 or below, or when the buffer cannot be had.
bool DeflateInputInit(TBaseStream& source, TDeflateInput& input, int64_t compressedSize);

// Releases the buffer and zeroes input; safe on a zeroed input.
void DeflateInputFree(TDeflateInput& input);

// The next compressed byte; false once the compressed size is used up or the
// source fails.
bool ReadInputByte(TDeflateInput& input, uint8_t& b);

// Decodes up to the end of the final block. Output goes to dest in 65536-byte
// writes as the window fills, and once at the end with what is left, also
// after a failure. True only when every block decoded and every write took
// all its bytes. With outputLimit >= 0, output beyond that many bytes is a
// failure that stops decoding at once (the bytes up to the limit are written).
bool InflateEntry(bool deflate64, TDeflateInput& input, TBaseStream& dest,
                  int64_t outputLimit = -1);

// Decodes a whole stream held in memory straight into output, up to the end
// of its final block; input after it is left alone. True when every block
// decoded within outputCapacity bytes. outputSize receives the bytes
// produced, after a failure those up to it. Bytes of output beyond
// outputSize may be overwritten.
bool InflateBuffer(bool deflate64, const uint8_t* input, int64_t inputSize, uint8_t* output,
                   int64_t outputCapacity, int64_t& outputSize);
