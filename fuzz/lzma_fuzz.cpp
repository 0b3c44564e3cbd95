// Decodes arbitrary bytes as a method-14 zip entry. Input: one byte that
// picks how the source splits its reads and how much of the data lies past
// the entry, three bytes of declared size (up to 1 MiB), then the entry data
// (9-byte header and stream). Checks that the decoder never reads past the
// entry nor writes past the declared size, that read splitting changes
// nothing, and that whatever the reference library decodes, ours decodes to
// the same bytes.
#include <lzma.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/zip/lzma.h"
#include "fuzz/fuzz_streams.h"

namespace {

struct TRun {
  bool ok;
  std::vector<uint8_t> out;
};

TRun Decode(const uint8_t* entry, int64_t available, int64_t compressedSize, int64_t declared,
            int32_t chunk) {
  TSpanSource source(entry, available, chunk);
  TVectorSink sink;
  const bool ok = DecodeLzmaEntry(source, sink, compressedSize, declared);
  if (source.Position() > compressedSize) abort();
  if (static_cast<int64_t>(sink.Bytes.size()) > declared) abort();
  return {ok, std::move(sink.Bytes)};
}

// The reference told the size, the end marker allowed only there.
bool ReferenceDecode(const uint8_t* entry, size_t size, uint64_t declared, std::vector<uint8_t>& out) {
  const uint8_t props = entry[4];
  lzma_options_lzma opts{};
  lzma_lzma_preset(&opts, 6);
  opts.lc = props % 9;
  opts.lp = (props / 9) % 5;
  opts.pb = props / 45;
  // Called only for dictionaries of at least the declared size, where
  // distances are checked against the output alone: the declared size then
  // behaves the same and keeps the reference's memory small.
  opts.dict_size = static_cast<uint32_t>(std::max<uint64_t>(declared, 4096));
  opts.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  lzma_set_ext_size(opts, declared);
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opts}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&strm, filters) != LZMA_OK) return false;
  out.assign(declared + 1, 0);
  strm.next_in = entry + 9;
  strm.avail_in = size - 9;
  strm.next_out = out.data();
  strm.avail_out = out.size();
  const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
  out.resize(strm.total_out);
  lzma_end(&strm);
  return ret == LZMA_STREAM_END && out.size() == declared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const int32_t kChunks[] = {0, 1, 7, 4096};
  const int32_t chunk = kChunks[data[0] & 3];
  const size_t trailing = (data[0] >> 2) & 7;  // bytes of the pack after the entry
  const int64_t declared = (static_cast<int64_t>(data[1]) | static_cast<int64_t>(data[2]) << 8 |
                            static_cast<int64_t>(data[3] & 15) << 16);
  const uint8_t* entry = data + 4;
  const size_t available = size - 4;
  const int64_t compressedSize = static_cast<int64_t>(available > trailing ? available - trailing : 0);

  const TRun run = Decode(entry, static_cast<int64_t>(available), compressedSize, declared, chunk);
  const TRun whole = Decode(entry, static_cast<int64_t>(available), compressedSize, declared, 0);
  if (run.ok != whole.ok || run.out != whole.out) abort();

  // The reference takes lc + lp <= 4 only; with a dictionary at least the
  // declared size both check distances against the output alone.
  if (compressedSize >= 9) {
    const uint8_t props = entry[4];
    const uint32_t dict = static_cast<uint32_t>(entry[5]) | static_cast<uint32_t>(entry[6]) << 8 |
                          static_cast<uint32_t>(entry[7]) << 16 | static_cast<uint32_t>(entry[8]) << 24;
    if (props < 225 && props % 9 + (props / 9) % 5 <= 4 && dict >= 4096 && dict < 0x80000000u &&
        dict >= declared) {
      std::vector<uint8_t> reference;
      if (ReferenceDecode(entry, static_cast<size_t>(compressedSize), static_cast<uint64_t>(declared),
                          reference) &&
          (!run.ok || run.out != reference)) {
        abort();
      }
    }
  }
  return 0;
}
