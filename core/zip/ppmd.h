// PPMd decoding of zip entries (method 98: variant I, revision 1).
#pragma once

#include <cstdint>

#include "core/streams/base_stream.h"

struct TPpmdStats;

// Decodes one method-98 entry whose parameter word has been read already
// (memoryMB 1..256, order 2..16, restore 0..2; anything else is False before
// memory is taken). source sits just after that word; compressedSize is the
// entry's size as stored, the word included, and no byte beyond it is read.
// Output goes to dest in 65536-byte writes and once more at the end mark.
// With outputLimit >= 0, a byte beyond that many is a failure that stops
// decoding at once (the bytes up to the limit are written).
bool DecodePpmdEntry(int32_t memoryMB, int32_t order, int32_t restore, TBaseStream& source,
                     TBaseStream& dest, int64_t compressedSize, int64_t outputLimit = -1);

// Decodes one stream from source's current position up to its end mark with
// a model heap of memorySize bytes. False when memory cannot be had, the
// input ends or breaks before the end mark, a write fails, or the output
// would pass outputLimit (when >= 0). With stats given, it receives what the
// model did.
bool PpmdDecodeStream(int64_t memorySize, int32_t order, int32_t restore, TBaseStream& dest,
                      TBaseStream& source, TPpmdStats* stats = nullptr,
                      int64_t outputLimit = -1);
