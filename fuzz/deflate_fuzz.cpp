// Decodes arbitrary bytes as Deflate or Deflate64 (the first byte picks the
// variant and how the source splits its reads), with the output capped.
// Decoding into one flat buffer as large as that output must give the same
// result and bytes. Plain Deflate is also checked against zlib: what zlib
// decodes, we must decode to the same bytes.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/zip/deflate.h"
#include "fuzz/fuzz_streams.h"

namespace {

constexpr int64_t kOutputCap = int64_t{4} << 20;

bool ZlibInflate(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.clear();
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  uint8_t chunk[65536];
  int rc = Z_OK;
  while (rc == Z_OK && static_cast<int64_t>(out.size()) <= kOutputCap) {
    z.next_out = chunk;
    z.avail_out = sizeof(chunk);
    rc = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
    if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)) break;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END && static_cast<int64_t>(out.size()) <= kOutputCap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool deflate64 = (data[0] & 1) != 0;
  static const int32_t kChunks[] = {0, 1, 7, 4096};
  const int32_t chunk = kChunks[(data[0] >> 1) & 3];
  const uint8_t* stream = data + 1;
  const int64_t streamSize = static_cast<int64_t>(size - 1);

  TSpanSource source(stream, streamSize, chunk);
  TVectorSink sink;
  TDeflateInput input{};
  bool ok = DeflateInputInit(source, input, streamSize);
  if (ok) ok = InflateEntry(deflate64, input, sink, kOutputCap);
  DeflateInputFree(input);
  if (source.Position() > streamSize || static_cast<int64_t>(sink.Bytes.size()) > kOutputCap) abort();

  // Exactly as large as needed, so that the sanitizer sees any write beyond.
  std::vector<uint8_t> flat(sink.Bytes.size());
  int64_t produced = -1;
  const bool flatOk = InflateBuffer(deflate64, stream, streamSize, flat.data(),
                                    static_cast<int64_t>(flat.size()), produced);
  if (flatOk != ok || produced < 0 || produced > static_cast<int64_t>(flat.size()) ||
      !std::equal(flat.begin(), flat.begin() + produced, sink.Bytes.begin(), sink.Bytes.end())) {
    abort();
  }

  if (!deflate64 && streamSize > 0) {
    std::vector<uint8_t> reference;
    if (ZlibInflate(stream, static_cast<size_t>(streamSize), reference) && (!ok || reference != sink.Bytes)) {
      abort();
    }
  }
  return 0;
}
