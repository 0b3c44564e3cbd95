// The BMP decoder, its RLE8 and RLE4 expanders, the conversion to 32 bits and
// the BMP writer.
#include "app/resources/bmp_file.h"

#include <cstring>
#include <vector>

#include "core/streams/stream_utils.h"

namespace {

// Compression codes as a 40-byte header stores them; a 12-byte header has no such field and counts
// as kCompressionNone.
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitFields = 3;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift: p[3] << 24 as a plain int would reach the sign bit for
  // bytes of 0x80 and up.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  // Put16 keeps only the low 16 bits of what it is given, so v needs no mask here.
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// The compressed bytes of an RLE picture, read one at a time with a bounds
// check; the expanders fail through Next when the data runs out.
class TRleInput {
 public:
  TRleInput(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool Next(uint8_t& value) {
    // Both decoders take the input by value, so the read position moves in their own copy.
    if (p_ == end_) return false;
    value = *p_++;
    return true;
  }
  bool Skip(size_t count) {
    // Compares with what is left rather than forming p_ + count, which could point beyond the
    // data.
    if (static_cast<size_t>(end_ - p_) < count) return false;
    p_ += count;
    return true;
  }
  const uint8_t* Take(size_t count) {
    if (static_cast<size_t>(end_ - p_) < count) return nullptr;
    const uint8_t* at = p_;
    p_ += count;
    return at;
  }
  size_t Left() const { return static_cast<size_t>(end_ - p_); }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The delta escape: right, then down. False when the data ends or the new
// position lies outside the picture.
bool MoveByDelta(TRleInput& in, const TPixelBuffer& buffer, int64_t& x, int64_t& y) {
  uint8_t dx = 0;
  uint8_t dy = 0;
  // Both steps are unsigned, so a delta only moves right and forward in row order. x and y are
  // already changed when the check fails, which is harmless as both callers then give up.
  if (!in.Next(dx) || !in.Next(dy)) return false;
  x += dx;
  y += dy;
  return x < buffer.Width && y < buffer.Height;
}

// RLE8 into the pixel memory from its start; every write is bounded by Size.
bool DecodeRle8(TRleInput in, TPixelBuffer& buffer) {
  const int64_t size = buffer.Size;
  int64_t x = 0;
  int64_t y = 0;
  uint8_t count = 0;
  uint8_t value = 0;
  for (;;) {
    if (!in.Next(count) || !in.Next(value)) return false;
    // Taken before the pair is interpreted, because encoded and literal runs both start here. The
    // end of line and delta cases change x and y, and the next turn computes it afresh.
    const int64_t at = y * buffer.Stride + x;
    if (count > 0) {
      if (at + count > size) return false;
      std::memset(buffer.Memory + at, value, count);
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line; on the last row it ends the picture
        if (y + 1 >= buffer.Height) {
          // Data that stops right after the last row is accepted without an end marker; otherwise
          // the next pair must be 0, 1. In a two-row picture the first end of line moves to y = 1
          // and the second arrives here.
          if (in.Left() == 0) return true;
          uint8_t a = 0;
          uint8_t b = 0;
          return in.Next(a) && in.Next(b) && a == 0 && b == 1;
        }
        x = 0;
        ++y;
        break;
      case 1:
        return true;
      case 2:
        if (!MoveByDelta(in, buffer, x, y)) return false;
        break;
      default: {
        // A literal run: value is 3 or more here, since 0 to 2 are the escapes above, and that
        // many pixel bytes follow.
        const uint8_t* run = in.Take(value);
        if (run == nullptr || at + value > size) return false;
        std::memcpy(buffer.Memory + at, run, value);
        x += value;
        // Literal runs are padded to an even length: 3 pixels take 3 bytes and one filler, which
        // must be present too.
        if ((value & 1) != 0 && !in.Skip(1)) return false;
        break;
      }
    }
  }
}

// Writes one 4-bit pixel at nibble index n of the pixel memory (high nibble
// first); the caller has checked n against the memory.
void PutNibble(uint8_t* memory, int64_t n, uint8_t value) {
  // Two pixels share a byte, so the other half is kept; it may belong to a neighbouring run.
  uint8_t& byte = memory[n >> 1];
  if ((n & 1) == 0) {
    byte = static_cast<uint8_t>((byte & 0x0F) | (value << 4));
  } else {
    byte = static_cast<uint8_t>((byte & 0xF0) | (value & 0x0F));
  }
}

// The same loop as DecodeRle8, but positions count nibbles: a row spans Stride * 2 of them and the
// limit is twice Size. Unlike there, an end of line on the last row does not finish the picture;
// the end marker is still required.
bool DecodeRle4(TRleInput in, TPixelBuffer& buffer) {
  const int64_t nibbles = int64_t{buffer.Size} * 2;
  int64_t x = 0;
  int64_t y = 0;
  uint8_t count = 0;
  uint8_t value = 0;
  for (;;) {
    if (!in.Next(count) || !in.Next(value)) return false;
    const int64_t at = y * buffer.Stride * 2 + x;
    if (count > 0) {
      if (at + count > nibbles) return false;
      // The two colours alternate from the start of the run, not by column: count 5 with value
      // 0x3A gives 3, A, 3, A, 3, even when at is odd.
      const uint8_t pair[2] = {static_cast<uint8_t>(value >> 4), static_cast<uint8_t>(value & 0x0F)};
      for (int64_t i = 0; i < count; ++i) PutNibble(buffer.Memory, at + i, pair[i & 1]);
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line; past the last row only the end of picture may follow
        if (y >= buffer.Height) return false;
        x = 0;
        ++y;
        break;
      case 1:
        return true;
      case 2:
        if (!MoveByDelta(in, buffer, x, y)) return false;
        break;
      default: {
        // value nibbles in (value + 1) / 2 bytes, padded to an even count.
        const size_t bytes = ((static_cast<size_t>(value) + 3) / 4) * 2;
        // Five pixels give bytes = (5 + 3) / 4 * 2 = 4: three hold pixels and one is filler. Take
        // consumes the filler as well, so no Skip follows as in DecodeRle8.
        const uint8_t* run = in.Take(bytes);
        if (run == nullptr || at + value > nibbles) return false;
        for (int64_t i = 0; i < value; ++i) {
          const uint8_t b = run[i >> 1];
          PutNibble(buffer.Memory, at + i, (i & 1) == 0 ? static_cast<uint8_t>(b >> 4) : static_cast<uint8_t>(b & 0x0F));
        }
        x += value;
        break;
      }
    }
  }
}

// Reads straight on through header, palette and pixels; the pixels are taken from where the
// palette ends, not from the header's offset field. On failure the buffer may be allocated and
// partly filled, and DecodeBmp empties it.
bool DecodeBmpInto(TBaseStream& stream, TPixelBuffer& buffer, TBmpPalette& palette) {
  uint8_t header[40];
  // 18 bytes are the 14-byte file header plus the size field of the next header, which tells the
  // two layouts apart.
  if (!ReadExact(stream, header, 18) || header[0] != 'B' || header[1] != 'M') return false;
  const uint32_t headerSize = Get32(header + 14);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bitCount = 0;
  uint32_t compression = kCompressionNone;
  int64_t imageSize = 0;
  uint32_t colourCount = 0;
  bool core = false;
  if (headerSize == 12) {
    if (!ReadExact(stream, header, 8)) return false;
    width = Get16(header);
    height = Get16(header + 2);
    bitCount = Get16(header + 6);
    core = true;
  } else if (headerSize == 40) {
    // The size field is already consumed, so offsets here are 4 less than in the full 40-byte
    // header: the bit count at 14 is found at 10.
    if (!ReadExact(stream, header, 36)) return false;
    width = static_cast<int32_t>(Get32(header));
    height = static_cast<int32_t>(Get32(header + 4));
    bitCount = Get16(header + 10);
    compression = Get32(header + 12);
    imageSize = Get32(header + 16);
    colourCount = Get32(header + 28);
  } else {
    return false;
  }
  // The three masks are read only to step over them; the palette or the pixels come next.
  if (compression == kCompressionBitFields && !ReadExact(stream, header, 12)) return false;

  // A count of 0 means the full table for the depth: 16 entries at 4 bits, 256 at 8. Above 8 bits
  // it stays 0, and no palette is read.
  if (colourCount == 0 && bitCount <= 8) colourCount = 1u << bitCount;
  // Must come before the read below: entries and palette.Entries hold 256 colours at most.
  if (colourCount > 256) colourCount = 256;
  palette = TBmpPalette{};
  palette.Count = static_cast<uint16_t>(colourCount);
  uint8_t entries[256 * 4];
  // The 12-byte header goes with three-byte colours, whose fourth byte is set to 0 below.
  const int32_t entrySize = core ? 3 : 4;
  if (!ReadExact(stream, entries, static_cast<int32_t>(colourCount) * entrySize)) return false;
  for (uint32_t i = 0; i < colourCount; ++i) {
    const uint8_t* e = entries + i * entrySize;
    palette.Entries[i] = TBmpPaletteEntry{e[0], e[1], e[2], core ? uint8_t{0} : e[3]};
  }

  const bool topDown = height <= 0;
  // 64-bit height lets even the lowest 32-bit value be negated without overflow.
  if (height < 0) height = -height;
  // The sides are limited before they are multiplied below, and before the narrowing casts.
  if (width <= 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  // Its 32-bit form is checked too, so that a picture the conversion would
  // refuse is not read first.
  if (PixelBufferStride(width, bitCount) * height > kMaxPictureBytes ||
      PixelBufferStride(width, 32) * height > kMaxPictureBytes) {
    return false;
  }
  if (!InitPixelBuffer(static_cast<int32_t>(width), static_cast<int32_t>(height),
                       static_cast<int32_t>(bitCount), buffer, topDown)) {
    return false;
  }

  switch (compression) {
    case kCompressionNone:
    case kCompressionBitFields:
      // Rows are read as stored, padding included; topDown, passed to InitPixelBuffer, records
      // their order, so nothing is flipped here.
      return ReadExact(stream, buffer.Memory, buffer.Size);
    case kCompressionRle8:
    case kCompressionRle4: {
      // The declared size never makes us read beyond what the stream holds.
      const int64_t left = StreamSize(stream) - StreamPosition(stream);
      // A size of 0 counts as not given. The rest of the stream is then taken, and the decoders
      // stop at the end of the picture.
      if (imageSize == 0 || imageSize > left) imageSize = left;
      if (imageSize <= 0) return false;
      std::vector<uint8_t> data(static_cast<size_t>(imageSize));
      if (!ReadExact(stream, data.data(), static_cast<int32_t>(imageSize))) return false;
      const TRleInput in(data.data(), data.size());
      return compression == kCompressionRle8 ? DecodeRle8(in, buffer) : DecodeRle4(in, buffer);
    }
    default:
      return false;
  }
}

}  // namespace

bool DecodeBmp(TBaseStream& stream, TPixelBuffer& buffer, TBmpPalette& palette) {
  // The first call drops an earlier picture, the second whatever a failed decode left behind.
  FreePixelBuffer(buffer);
  if (DecodeBmpInto(stream, buffer, palette)) return true;
  FreePixelBuffer(buffer);
  return false;
}

bool ConvertBmpPixels(const TPixelBuffer& source, const TBmpPalette& palette, TPixelBuffer& dest) {
  if (!InitPixelBuffer(source.Width, source.Height, 32, dest, false)) return false;
  // All 256 entries are converted, whatever Count says, so an index taken from a pixel needs no
  // range check. Blue is the lowest byte: blue 0x10, green 0x20, red 0x30 and reserved 0 give
  // 0x00302010.
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const TBmpPaletteEntry& e = palette.Entries[i];
    colours[i] = static_cast<uint32_t>(e.Blue) | (static_cast<uint32_t>(e.Green) << 8) |
                 (static_cast<uint32_t>(e.Red) << 16) | (static_cast<uint32_t>(e.Reserved) << 24);
  }
  const int32_t width = source.Width;
  // Runs once per pixel of every picture loaded: one table look-up or one
  // shuffle per pixel, rows written whole as little-endian 32-bit words.
  for (int32_t y = 0; y < source.Height; ++y) {
    const uint8_t* s = source.Row(y);
    uint8_t* d = dest.Row(y);
    switch (source.BitsPerPixel) {
      case 1:
        for (int32_t x = 0; x < width; ++x) {
          // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
          const uint32_t c = colours[(s[x >> 3] >> (7 - (x & 7))) & 1];
          std::memcpy(d + 4 * x, &c, 4);
        }
        break;
      case 4:
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t c = colours[(s[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0x0F];
          std::memcpy(d + 4 * x, &c, 4);
        }
        break;
      case 8:
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t c = colours[s[x]];
          std::memcpy(d + 4 * x, &c, 4);
        }
        break;
      case 16:
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t v = Get16(s + 2 * x);
          // Stretches 0..31 to 0..255, rounding down: 31 gives 255, 16 gives 131. The top bit of v
          // is ignored.
          d[4 * x + 0] = static_cast<uint8_t>((v & 31) * 255 / 31);
          d[4 * x + 1] = static_cast<uint8_t>(((v >> 5) & 31) * 255 / 31);
          d[4 * x + 2] = static_cast<uint8_t>(((v >> 10) & 31) * 255 / 31);
          d[4 * x + 3] = 0;
        }
        break;
      case 24:
        for (int32_t x = 0; x < width; ++x) {
          // Built from three single bytes, as copying four from s would read past the last pixel.
          const uint32_t c = static_cast<uint32_t>(s[3 * x]) | (static_cast<uint32_t>(s[3 * x + 1]) << 8) |
                             (static_cast<uint32_t>(s[3 * x + 2]) << 16);
          std::memcpy(d + 4 * x, &c, 4);
        }
        break;
      case 32:
        std::memcpy(d, s, static_cast<size_t>(width) * 4);
        break;
      default:
        break;
    }
  }
  return true;
}

bool WriteBmp(TBaseStream& stream, const TPixelBuffer& buffer, const TBmpPalette& palette) {
  const uint32_t count = palette.Count > 256 ? 256 : palette.Count;
  // The pixels follow the 54 header bytes and the palette: a full palette of 256 puts them at
  // 1078.
  const uint32_t offset = 54 + 4 * count;
  // Fields not set below stay 0, among them the compression at 30, which marks the pixels as
  // uncompressed.
  uint8_t header[54] = {};
  header[0] = 'B';
  header[1] = 'M';
  Put32(header + 2, offset + static_cast<uint32_t>(buffer.Size));
  Put32(header + 10, offset);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<uint32_t>(buffer.Width));
  // The sign carries the row order, which DecodeBmpInto reads back as topDown.
  const int32_t height = PixelBufferIsTopDown(buffer) ? -buffer.Height : buffer.Height;
  Put32(header + 22, static_cast<uint32_t>(height));
  Put16(header + 26, 1);
  Put16(header + 28, static_cast<uint32_t>(buffer.BitsPerPixel));
  Put32(header + 34, static_cast<uint32_t>(buffer.Size));
  Put32(header + 46, count);
  Put32(header + 50, count);
  uint8_t entries[256 * 4];
  for (uint32_t i = 0; i < count; ++i) {
    const TBmpPaletteEntry& e = palette.Entries[i];
    entries[4 * i] = e.Blue;
    entries[4 * i + 1] = e.Green;
    entries[4 * i + 2] = e.Red;
    entries[4 * i + 3] = e.Reserved;
  }
  // The first failed write stops the chain, so the stream may be left with part of the file.
  return WriteExact(stream, header, 54) && WriteExact(stream, entries, static_cast<int32_t>(4 * count)) &&
         WriteExact(stream, buffer.Memory, buffer.Size);
}

bool EncodeBmp(TBaseStream& stream, const TPixelBuffer& buffer) {
  return WriteBmp(stream, buffer, TBmpPalette{});
}
