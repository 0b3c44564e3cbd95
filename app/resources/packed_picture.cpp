// Descrambling and inflating packed pictures, and the writer's side of both.
#include "app/resources/packed_picture.h"

#include <zlib.h>

#include "core/streams/memory_stream.h"
#include "core/streams/stream_utils.h"

namespace {

constexpr int32_t kBlockSize = 65536;

// Folds the four bytes of the size into one: for 0x00012345 that is 0x45 ^ 0x23 ^ 0x01 ^ 0x00 ^
// 0x5A = 0x3D.
uint8_t FirstKey(uint32_t totalSize) {
  return static_cast<uint8_t>(totalSize ^ (totalSize >> 8) ^ (totalSize >> 16) ^ (totalSize >> 24) ^ 0x5A);
}

// Ends the inflater however the loop is left.
class TInflater {
 public:
  TInflater() { ok_ = inflateInit(&z_) == Z_OK; }
  ~TInflater() {
    if (ok_) inflateEnd(&z_);
  }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
  bool Ok() const { return ok_; }
  z_stream& Z() { return z_; }
  // Releases the inflater; true when zlib reports no error.
  bool End() {
    // Cleared first, so that the destructor does not end the same inflater a second time.
    ok_ = false;
    return inflateEnd(&z_) == Z_OK;
  }

 private:
  // Zeroed because inflateInit reads the allocator fields and the input fields; null allocators
  // select zlib's own.
  z_stream z_{};
  bool ok_ = false;
};

}  // namespace

void ScramblePackedPicture(std::span<uint8_t> data, uint32_t totalSize) {
  uint8_t key = FirstKey(totalSize);
  uint32_t i = 0;
  for (uint8_t& byte : data) {
    byte ^= key;
    // The next key depends on the last key and the index, not on the data, which is why a second
    // pass restores the bytes. After 0x3D at index 0 comes 61 * 167 + 13 + 0 = 10200, cut to its
    // low byte 0xD8.
    key = static_cast<uint8_t>(key * 167u + 13u + i);
    ++i;
  }
}

std::vector<uint8_t> PackPictureFile(std::span<const uint8_t> plainFile, int level) {
  uLongf packedSize = compressBound(static_cast<uLong>(plainFile.size()));
  std::vector<uint8_t> stored(4 + packedSize);
  if (compress2(stored.data() + 4, &packedSize, plainFile.data(), static_cast<uLong>(plainFile.size()), level) !=
      Z_OK) {
    return {};
  }
  // compress2 has replaced the worst-case bound in packedSize with the real length.
  stored.resize(4 + packedSize);
  const uint32_t plainSize = static_cast<uint32_t>(plainFile.size());
  for (int i = 0; i < 4; ++i) stored[i] = static_cast<uint8_t>(plainSize >> (8 * i));
  // Taken after the resize and with the four size bytes included, since UnpackPicture derives its
  // key from the whole stored size.
  const uint32_t total = static_cast<uint32_t>(stored.size());
  ScramblePackedPicture(stored, total);
  // Only the first byte changes, so the key stream stays the same.
  if ((stored[0] == 'B' && stored[1] == 'M') || (stored[0] == 0xFF && stored[1] == 0xD8)) stored[0] ^= 1;
  return stored;
}

bool InflateToStream(TBaseStream& source, TBaseStream& target, int64_t count) {
  TInflater inflater;
  if (!inflater.Ok()) return false;
  z_stream& z = inflater.Z();
  std::vector<uint8_t> input(kBlockSize);
  std::vector<uint8_t> output(kBlockSize);
  int64_t budget = count;
  int64_t produced = 0;
  bool ended = false;

  // Runs the inflater over what is in its input; false on an error.
  const auto drain = [&](int flush) {
    for (;;) {
      z.next_out = output.data();
      z.avail_out = kBlockSize;
      const int result = inflate(&z, flush);
      const int32_t piece = kBlockSize - static_cast<int32_t>(z.avail_out);
      if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR) {
        return false;
      }
      produced += piece;
      // The limit is tested before the write, so target never receives more than
      // kMaxInflatedBytes.
      if (produced > kMaxInflatedBytes || !WriteExact(target, output.data(), piece)) return false;
      if (result == Z_STREAM_END) {
        ended = true;
        return true;
      }
      // No progress: with no flush more input is wanted; when finishing,
      // the stream is truncated.
      if (result == Z_BUF_ERROR) return flush == Z_NO_FLUSH;
      // Space left in the output means the inflater has used up its input; a full block may hide
      // more, so the loop goes round again.
      if (z.avail_out != 0) return true;
    }
  };

  while (!ended) {
    int32_t want = kBlockSize;
    if (budget >= 0) want = static_cast<int32_t>(Int64Min(want, budget));
    const int32_t got = want > 0 ? source.Read(input.data(), want) : 0;
    if (got <= 0) break;
    if (budget >= 0) budget -= got;
    z.next_in = input.data();
    z.avail_in = static_cast<uInt>(got);
    if (!drain(Z_NO_FLUSH)) return false;
  }
  // The source ran out before the end mark was seen: one finishing pass writes what is still
  // pending and fails on a truncated stream.
  if (!ended && !drain(Z_FINISH)) return false;
  if (!ended) return false;
  const int64_t unused = z.avail_in;
  if (!inflater.End()) return false;
  // Blocks may read past the compressed data; with 10 bytes left over, the source steps back by
  // 10.
  return unused == 0 || source.Seek(-unused, kSeekFromCurrent);
}

bool UnpackPicture(TBaseStream& source, TBaseStream& target) {
  TMemoryDataStream copy;
  if (!source.SetPosition(0) || !CopyStreamData(copy, source, 0)) return false;
  // The four size bytes are descrambled too, so that the key index is right for the data behind
  // them; their values are then skipped.
  ScramblePackedPicture(std::span<uint8_t>(copy.Data(), static_cast<size_t>(copy.Size())),
                        static_cast<uint32_t>(copy.Size()));
  return copy.SetPosition(4) && InflateToStream(copy, target, -1);
}
