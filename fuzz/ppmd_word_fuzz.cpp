// A PPMd entry (zip method 98) through the method dispatch, its parameter
// word taken from the input as it stands: orders below 2, restore methods
// above 2 and every heap size from 1 to 256 MiB are all reached. A word the
// format refuses must fail before anything is decoded; any other decode
// stays inside the entry and within the declared size. Heaps above 16 MiB
// run only where the word is refused: a larger heap only takes longer to
// set up.
//
// Input: the entry's data, parameter word first.
#include <cstddef>
#include <cstdint>

#include "core/streams/memory_stream.h"
#include "core/zip/zip_reader.h"
#include "fuzz/fuzz_streams.h"

namespace {

// The output looked at per input, handed over as the declared size.
constexpr int64_t kDeclaredSize = int64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{1} << 22)) return 0;
  const uint16_t word = size >= 2 ? static_cast<uint16_t>(data[0] | data[1] << 8) : 0;
  const bool refused = size < 2 || (word & 15) + 1 < 2 || (word >> 12) > 2;
  if (!refused && ((word >> 4) & 255) + 1 > 16) return 0;
  TMemoryDataStream source;
  if (size > 0) source.Write(data, static_cast<int32_t>(size));
  source.SetPosition(0);
  TVectorSink sink;
  const int64_t compressedSize = static_cast<int64_t>(size);
  const uint8_t result = DecodeByMethod(source, sink, 98, compressedSize, kDeclaredSize, 0);
  if (result != kDecodeOk && result != kDecodeFailed) __builtin_trap();
  if (source.Position() > compressedSize) __builtin_trap();
  if (static_cast<int64_t>(sink.Bytes.size()) > kDeclaredSize) __builtin_trap();
  if (refused && (result != kDecodeFailed || !sink.Bytes.empty())) __builtin_trap();
  return 0;
}
