// The packed picture form: a picture file behind four unused bytes, deflated
// as a zlib stream, then scrambled with a byte key stream that depends on the
// stored size. The same key stream scrambles and descrambles.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/streams/base_stream.h"

// Inflated output beyond this is refused (a decompression bomb).
inline constexpr int64_t kMaxInflatedBytes = int64_t{256} << 20;

// XORs data in place with the key stream of a stored file of totalSize
// bytes, starting at key index 0.
void ScramblePackedPicture(std::span<uint8_t> data, uint32_t totalSize);

// The stored form of a plain picture file, as the pack writer makes it: the
// plain size in the four skipped bytes, and bit 0 of the first of them
// flipped when the result would otherwise begin like a plain BMP or JPEG.
std::vector<uint8_t> PackPictureFile(std::span<const uint8_t> plainFile, int level = 9);

// Inflates a zlib stream from source's current position into target; a count
// of -1 reads to the end of source, any other count bounds the bytes read. On
// success source stands right after the compressed data. False on a damaged
// or truncated stream, a failed write, or output beyond kMaxInflatedBytes.
bool InflateToStream(TBaseStream& source, TBaseStream& target, int64_t count);

// Restores a packed picture: the whole of source (from its start) is copied,
// descrambled, its first four bytes skipped and the rest inflated into
// target. False when any step fails.
bool UnpackPicture(TBaseStream& source, TBaseStream& target);
