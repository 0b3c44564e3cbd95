// Decodes any input as a bzip2 stream, once through the entry decoder and
// once through the stream in requests of an input-chosen size. Where the
// reference library also decodes the input, or fails after as many bytes,
// the bytes must agree.
#include <bzlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/streams/memory_stream.h"
#include "core/zip/bzip2.h"
#include "fuzz/fuzz_streams.h"

namespace {

// The most output looked at per input; also the declared entry size.
constexpr int64_t kOutputCap = int64_t{1} << 20;

// The reference decoding of the first stream; false on any error or when
// the output passes the cap.
bool ReferenceDecode(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  bz_stream z{};
  if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK) {
    return false;
  }
  std::vector<char> buffer(65536);
  char dummy = 0;
  z.next_in = size == 0 ? &dummy : const_cast<char*>(reinterpret_cast<const char*>(data));
  z.avail_in = static_cast<unsigned int>(size);
  bool ok = false;
  for (;;) {
    z.next_out = buffer.data();
    z.avail_out = static_cast<unsigned int>(buffer.size());
    const int rc = BZ2_bzDecompress(&z);
    out.insert(out.end(), buffer.data(), z.next_out);
    if (rc == BZ_STREAM_END) {
      ok = static_cast<int64_t>(out.size()) <= kOutputCap;
      break;
    }
    if (rc != BZ_OK || static_cast<int64_t>(out.size()) > kOutputCap ||
        (z.avail_in == 0 && z.avail_out > 0)) {
      break;
    }
  }
  BZ2_bzDecompressEnd(&z);
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) {
    return 0;
  }
  TMemoryDataStream source;
  source.Write(data, static_cast<int32_t>(size));
  source.SetPosition(0);
  TVectorSink sink;
  const uint8_t result =
      DecodeBZip2Entry(source, sink, true, static_cast<int64_t>(size), kOutputCap);
  if (result != 0 && result != 1 && result != 6) {
    std::abort();
  }
  if (static_cast<int64_t>(sink.Bytes.size()) > kOutputCap) {
    std::abort();
  }

  // The same through the stream, with odd request sizes.
  source.SetPosition(0);
  std::vector<uint8_t> viaStream;
  {
    TBZip2Stream stream(source, true);
    const int32_t chunk = 1 + static_cast<int32_t>((size * 7919) % 70000);
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
    for (;;) {
      const int32_t n = stream.Read(buffer.data(), chunk);
      if (n <= 0) {
        break;
      }
      if (n > chunk) {
        std::abort();
      }
      viaStream.insert(viaStream.end(), buffer.begin(), buffer.begin() + n);
      if (static_cast<int64_t>(viaStream.size()) > kOutputCap) {
        break;
      }
    }
    if (result == 0 && (stream.HasError() || viaStream != sink.Bytes)) {
      std::abort();
    }
  }

  // A damaged block still comes out before its CRC is found wrong; when both
  // stopped after the same number of bytes, those bytes agree.
  std::vector<uint8_t> reference;
  const bool referenceOk = ReferenceDecode(data, size, reference);
  if (result == 0 && referenceOk && reference != sink.Bytes) {
    std::abort();
  }
  if (result == 6 && !referenceOk && reference.size() == sink.Bytes.size() && reference != sink.Bytes) {
    std::abort();
  }
  return 0;
}
