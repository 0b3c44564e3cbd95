// Picture files from packs: BMP or JPEG, plain or packed, into one bottom-up
// 32-bit pixel buffer.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/resources/pixel_buffer.h"
#include "core/streams/memory_stream.h"
#include "core/zip/zip_archive.h"

enum class TPictureDecodeResult : uint8_t {
  kOk,
  kUnknownFormat,  // the name's extension is neither ".BMP" nor ".JPG"
  kFailed,         // damaged, unsupported or beyond the limits
};

// Decodes a whole picture file by its name's extension (any case); a file
// that does not begin like its format is unpacked first. Never throws and
// never ends the program. The picture is empty unless the result is kOk.
TPictureDecodeResult DecodePictureFile(TMemoryDataStream& file, std::u16string_view fileName,
                                       TPixelBuffer& picture);

// Reads fileName from the pack and decodes it. Returns only with a picture:
// a missing entry is fatal where the pack is read, an unknown extension is
// fatal error 2 and a picture that cannot be decoded fatal error 3, both
// naming the file as asked.
void LoadPicture(TZipArchive& pack, std::u16string_view fileName, TPixelBuffer& picture);
