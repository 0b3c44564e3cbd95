// Reads arbitrary bytes as a game description: either it is refused with
// EDataError, or every count fits the bytes and the bounds hold every
// segment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/settings/binary_config_reader.h"
#include "core/settings/data_error.h"
#include "core/streams/memory_stream.h"
#include "games/game_description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryDataStream stream;
  if (size > 0) stream.Write(data, static_cast<int32_t>(size));
  stream.SetPosition(0);
  TBinaryConfigReader reader(stream);
  TGameDescription d;
  try {
    ReadGameDescription(reader, d);
  } catch (const EDataError&) {
    return 0;
  }
  const size_t records = d.Sounds.size() * kSoundRecordMinSize +
                         d.Segments.size() * kSegmentRecordMinSize +
                         d.TouchAreas.size() * kTouchAreaRecordMinSize;
  if (records > size) std::abort();
  if (d.Artwork.PictureWidth <= 0 || d.Artwork.PictureHeight <= 0) std::abort();
  for (const TLcdSegmentInfo& s : d.Segments) {
    const TRect& b = d.SegmentBounds;
    if (s.X < b.Left || s.Y < b.Top || s.X + s.Width > b.Right || s.Y + s.Height > b.Bottom)
      std::abort();
  }
  return 0;
}
