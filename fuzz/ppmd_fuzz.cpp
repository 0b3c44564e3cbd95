// Decodes any input as a PPMd entry (zip method 98): the first two bytes are
// the parameter word, the rest the stream. The heap is kept small, so that
// damaged streams fill it and drive restart, cut-off and freeze. The decode
// must end without reading past the entry or writing past the declared size,
// and decoding twice gives the same bytes: nothing survives a call.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/streams/memory_stream.h"
#include "core/zip/ppmd.h"
#include "fuzz/fuzz_streams.h"

namespace {

// Output looked at per input, handed to the decoder as the declared size.
constexpr int64_t kOutputCap = int64_t{4} << 20;

struct TRun {
  bool ok;
  std::vector<uint8_t> out;
};

TRun Decode(const uint8_t* data, size_t size, int32_t memoryMB, int32_t order, int32_t restore,
            size_t trailing) {
  TMemoryDataStream source;
  source.Write(data, static_cast<int32_t>(size));
  source.SetPosition(2);
  TVectorSink sink;
  const int64_t compressedSize = static_cast<int64_t>(size - trailing);
  const bool ok =
      DecodePpmdEntry(memoryMB, order, restore, source, sink, compressedSize, kOutputCap);
  if (source.Position() > compressedSize) abort();
  if (static_cast<int64_t>(sink.Bytes.size()) > kOutputCap) abort();
  return {ok, std::move(sink.Bytes)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (size_t{1} << 24)) return 0;
  const uint16_t word = static_cast<uint16_t>(data[0] | (data[1] << 8));
  // Order and restore method from the word as the format has them (order 1
  // and restore 3 and above become valid ones), the heap 1..4 MiB; the top
  // bits of the memory field leave a few bytes of the input after the entry.
  const int32_t order = (word & 15) < 1 ? 2 : (word & 15) + 1;
  const int32_t memoryMB = 1 + ((word >> 4) & 3);
  const int32_t restore = (word >> 12) % 3;
  const size_t trailing = std::min<size_t>((word >> 6) & 3, size - 2);

  const TRun first = Decode(data, size, memoryMB, order, restore, trailing);
  const TRun second = Decode(data, size, memoryMB, order, restore, trailing);
  if (first.ok != second.ok || first.out != second.out) abort();
  return 0;
}
