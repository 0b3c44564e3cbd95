// PPMd entry decoding: the input window, the model heap, the output blocks
// and the loop that runs the model up to its end mark.
#include "core/zip/ppmd.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/streams/stream_utils.h"
#include "core/streams/window_stream.h"
#include "core/zip/ppmd_model.h"

namespace {

constexpr int32_t kOutputBlock = 65536;
constexpr int64_t kParameterWordSize = 2;
constexpr int64_t kMaxMemorySize = int64_t{256} << 20;
constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

bool ValidParameters(int64_t memorySize, int32_t order, int32_t restore) {
  return memorySize >= (int64_t{1} << 20) && memorySize <= kMaxMemorySize &&
         order >= kPpmdMinOrder && order <= kPpmdMaxOrder && restore >= kPpmdRestoreRestart &&
         restore <= kPpmdRestoreFreeze;
}

}  // namespace

bool DecodePpmdEntry(int32_t memoryMB, int32_t order, int32_t restore, TBaseStream& source,
                     TBaseStream& dest, int64_t compressedSize, int64_t outputLimit) {
  const int64_t memorySize = int64_t{memoryMB} << 20;
  if (memoryMB < 1 || !ValidParameters(memorySize, order, restore)) {
    return false;
  }
  int64_t start = 0;
  if (!source.GetPosition(start)) {
    return false;
  }
  // The stored size counts the parameter word, which has been read.
  TWindowStream window(source, start, std::max<int64_t>(0, compressedSize - kParameterWordSize));
  return PpmdDecodeStream(memorySize, order, restore, dest, window, nullptr, outputLimit);
}

bool PpmdDecodeStream(int64_t memorySize, int32_t order, int32_t restore, TBaseStream& dest,
                      TBaseStream& source, TPpmdStats* stats, int64_t outputLimit) {
  if (!ValidParameters(memorySize, order, restore)) {
    return false;
  }
  const uint32_t size = static_cast<uint32_t>(memorySize);
  // The model reads its heap all over: on huge pages the TLB misses far
  // less. The heap starts on a huge-page boundary inside a block that has
  // room for whole huge pages; the kernel may still give small ones.
  const uintptr_t spanned = (size + TPpmdModel::kHeapSlack + kHugePage - 1) & ~(kHugePage - 1);
  uint8_t* rawHeap = nullptr;
  if (!TryGetMem(rawHeap, static_cast<int32_t>(spanned + kHugePage))) {
    return false;
  }
  const TBufferPtr heapBlock(rawHeap);
  uint8_t* const heap = reinterpret_cast<uint8_t*>(
      (reinterpret_cast<uintptr_t>(rawHeap) + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE
  madvise(heap, spanned, MADV_HUGEPAGE);
#endif
  uint8_t* rawOutput = nullptr;
  if (!TryGetMem(rawOutput, kOutputBlock)) {
    return false;
  }
  const TBufferPtr output(rawOutput);

  TPpmdModel model;
  bool ok = model.Start(heap, size, order, restore, source);
  // Bytes still allowed after this block, and where this block must stop:
  // below kOutputBlock only when the limit falls inside it.
  int64_t allowed = outputLimit < 0 ? std::numeric_limits<int64_t>::max() : outputLimit;
  int32_t stop = static_cast<int32_t>(std::min<int64_t>(kOutputBlock, allowed));
  int32_t filled = 0;
  while (ok) {
    const int32_t symbol = model.DecodeSymbol();
    if (symbol < 0) {
      ok = symbol == TPpmdModel::kEndMark && WriteExact(dest, output.get(), filled);
      break;
    }
    if (filled == stop) {
      // A byte beyond the limit: what the limit allows goes out, then stop.
      WriteExact(dest, output.get(), filled);
      ok = false;
      break;
    }
    output.get()[filled++] = static_cast<uint8_t>(symbol);
    if (filled == kOutputBlock) {
      ok = WriteExact(dest, output.get(), kOutputBlock);
      filled = 0;
      allowed -= kOutputBlock;
      stop = static_cast<int32_t>(std::min<int64_t>(kOutputBlock, allowed));
    }
  }
  model.ReturnUnusedInput();
  if (stats != nullptr) {
    *stats = model.Stats();
  }
  return ok;
}
