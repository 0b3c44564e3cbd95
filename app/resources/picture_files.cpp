// The picture file dispatch: extension, packed form, JPEG, then the BMP
// decoder and the conversion to 32 bits.
#include "app/resources/picture_files.h"

#include <memory>
#include <string>

#include "app/resources/bmp_file.h"
#include "app/resources/jpeg_decoder.h"
#include "app/resources/packed_picture.h"
#include "core/errors/fatal_error.h"
#include "core/lists/file_names.h"
#include "core/lists/utf16_string.h"
#include "core/settings/data_error.h"
#include "core/streams/stream_utils.h"
#include "core/zip/pack_file.h"

namespace {

// True when the stream begins with the two bytes; it is rewound either way.
bool StartsWith(TMemoryDataStream& stream, uint8_t first, uint8_t second) {
  uint8_t head[2] = {};
  // A stream shorter than two bytes fails the read and counts as no match, so PlainForm goes on to
  // try unpacking it.
  const bool ok = stream.SetPosition(0) && ReadExact(stream, head, 2);
  stream.SetPosition(0);
  return ok && head[0] == first && head[1] == second;
}

// The file itself when it begins like its format, else its unpacked form;
// null when unpacking fails.
TMemoryDataStream* PlainForm(TMemoryDataStream& file, uint8_t first, uint8_t second,
                             std::unique_ptr<TMemoryDataStream>& unpacked) {
  // The result points at the caller's file or at the stream held by unpacked, so both must outlive
  // its use.
  if (StartsWith(file, first, second)) return &file;
  unpacked = std::make_unique<TMemoryDataStream>();
  // Inflating leaves the position behind the last byte written, hence the rewind before a decoder
  // reads.
  if (!UnpackPicture(file, *unpacked) || !unpacked->SetPosition(0)) return nullptr;
  return unpacked.get();
}

bool DecodeBmpPicture(TMemoryDataStream& stream, TPixelBuffer& picture) {
  TPixelBuffer decoded;
  TBmpPalette palette;
  // The BMP is decoded in its own depth first; the palette is then needed to turn those pixels
  // into the 32-bit picture.
  return DecodeBmp(stream, decoded, palette) && ConvertBmpPixels(decoded, palette, picture);
}

TPictureDecodeResult Decode(TMemoryDataStream& file, std::u16string_view fileName, TPixelBuffer& picture) {
  const std::u16string extension = Utf16UpperCase(Utf16ExtractFileExt(fileName));
  std::unique_ptr<TMemoryDataStream> unpacked;
  if (extension == u".BMP") {
    TMemoryDataStream* plain = PlainForm(file, 'B', 'M', unpacked);
    if (plain == nullptr || !DecodeBmpPicture(*plain, picture)) return TPictureDecodeResult::kFailed;
    return TPictureDecodeResult::kOk;
  }
  if (extension == u".JPG") {
    TMemoryDataStream* plain = PlainForm(file, 0xFF, 0xD8, unpacked);
    if (plain == nullptr) return TPictureDecodeResult::kFailed;
    std::string message;
    if (!DecodeJpeg(plain->Data(), static_cast<size_t>(plain->Size()), picture, message)) {
      // Caught in DecodePictureFile, where it becomes kFailed; the message goes no further.
      throw EDataError(message);
    }
    return TPictureDecodeResult::kOk;
  }
  return TPictureDecodeResult::kUnknownFormat;
}

}  // namespace

TPictureDecodeResult DecodePictureFile(TMemoryDataStream& file, std::u16string_view fileName,
                                       TPixelBuffer& picture) {
  FreePixelBuffer(picture);
  TPictureDecodeResult result = TPictureDecodeResult::kFailed;
  try {
    result = Decode(file, fileName, picture);
  } catch (...) {
    // The JPEG library's errors and any allocation failure count as a
    // failed decode.
    result = TPictureDecodeResult::kFailed;
  }
  // A decoder may fail after filling part of the picture, so it is freed here to keep it empty for
  // each result but kOk.
  if (result != TPictureDecodeResult::kOk) FreePixelBuffer(picture);
  return result;
}

void LoadPicture(TZipArchive& pack, std::u16string_view fileName, TPixelBuffer& picture) {
  TPictureDecodeResult result = TPictureDecodeResult::kFailed;
  {
    // The inner block releases the file's bytes before an error is reported below.
    TMemoryDataStream file;
    ReadPackFile(pack, fileName, file);
    result = DecodePictureFile(file, fileName, picture);
  }
  // Tested first because the next test is also true for an unknown format and would report the
  // wrong error.
  if (result == TPictureDecodeResult::kUnknownFormat) ResourceErrorWithName(kGraphicFormatUndefined, fileName);
  if (result != TPictureDecodeResult::kOk) ResourceErrorWithName(kCannotLoadGraphicFile, fileName);
}
