// Picture files as they come out of a pack: the first input byte picks the
// file name's extension, the rest is the file. Every input must end in a
// picture or a refusal, never a crash, a hang or a giant allocation; the
// loader turns a refusal into its fatal error, which is this result.
// Decoded pictures are also scaled, plain and masked.
#include <cstddef>
#include <cstdint>

#include "app/resources/picture_files.h"
#include "app/resources/picture_scaling.h"
#include "core/streams/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (8 << 20)) return 0;
  static const char16_t* const kNames[] = {u"Picture.bmp", u"Picture.JPG", u"Picture.png", u"Sub/Seg.Bmp"};
  const char16_t* name = kNames[data[0] & 3];
  TMemoryDataStream file;
  if (size > 1 && file.Write(data + 1, static_cast<int32_t>(size - 1)) != static_cast<int32_t>(size - 1)) return 0;
  file.SetPosition(0);
  TPixelBuffer picture;
  if (DecodePictureFile(file, name, picture) != TPictureDecodeResult::kOk) return 0;
  if (picture.Width > 2048 || picture.Height > 2048) return 0;

  // Smaller, larger and one-pixel targets, with the picture as its own
  // background for the masked path.
  const int32_t sizes[][2] = {{picture.Width / 2 + 1, picture.Height / 3 + 1},
                              {picture.Width + 3, picture.Height * 2},
                              {1, picture.Height + 1}};
  for (const auto& target : sizes) {
    for (const bool masked : {false, true}) {
      TScaleOptions options;
      options.AllowMaskedScaling = true;
      options.Masked = masked;
      options.Background = &picture;
      options.SegmentRect = TSegmentRect{data[0] >> 2, 1, target[0], target[1]};
      TPixelBuffer scaled;
      ScaleToSize(picture, target[0], target[1], options, scaled);
    }
  }
  return 0;
}
