// The JPEG library is C: its error exit must not unwind through its frames,
// so it jumps back to the one function below, and callers turn the result
// into an exception. Nothing with a destructor lives in that function.
#include "app/resources/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

// Progressive files may hold many scans; a few hundred is far beyond what a
// writer makes, and each scan costs a pass over the picture.
constexpr int kMaxScans = 500;
// The library's own working memory, beyond the file and the pixels: a
// progressive picture keeps all its coefficients, which count here, so a
// tiny file that declares a huge progressive picture is refused before its
// memory is taken.
constexpr long kMaxLibraryMemory = 64L << 20;

struct TJpegErrorManager {
  jpeg_error_mgr Library;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

struct TJpegProgress {
  jpeg_progress_mgr Library;
  TJpegErrorManager* Errors;
};

// Formats the library's message and returns to the decoder's set jump.
extern "C" void JpegErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<TJpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->Message);
  std::longjmp(errors->Jump, 1);
}

// The program writes no log: warnings are dropped.
extern "C" void JpegSilentMessage(j_common_ptr) {}

extern "C" void JpegCountScans(j_common_ptr cinfo) {
  auto* progress = reinterpret_cast<TJpegProgress*>(cinfo->progress);
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
    std::snprintf(progress->Errors->Message, sizeof progress->Errors->Message, "Too many scans in JPEG file");
    std::longjmp(progress->Errors->Jump, 1);
  }
}

void Fail(TJpegErrorManager& errors, const char* text) {
  std::snprintf(errors.Message, sizeof errors.Message, "%s", text);
  std::longjmp(errors.Jump, 1);
}

// Plain C from setjmp to the end: every local is trivially destructible and
// none is changed between setjmp and a jump back.
bool DecodeJpegShim(const uint8_t* data, size_t size, TPixelBuffer& picture, char* message) {
  jpeg_decompress_struct cinfo;
  TJpegErrorManager errors;
  TJpegProgress progress;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&errors.Library);
  errors.Library.error_exit = JpegErrorExit;
  errors.Library.output_message = JpegSilentMessage;
  errors.Message[0] = '\0';
  progress.Library.progress_monitor = JpegCountScans;
  progress.Errors = &errors;
  if (setjmp(errors.Jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    std::memcpy(message, errors.Message, sizeof errors.Message);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  cinfo.progress = &progress.Library;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.out_color_space != JCS_RGB && cinfo.out_color_space != JCS_GRAYSCALE) {
    Fail(errors, "BMP output must be grayscale or RGB");
  }
  if (cinfo.image_width > kMaxPictureSide || cinfo.image_height > kMaxPictureSide ||
      PixelBufferStride(cinfo.image_width, 32) * cinfo.image_height > kMaxPictureBytes) {
    Fail(errors, "Picture too large");
  }
  // Both expand to blue, green, red and a pad byte, as a 24-bit or grey
  // palette picture would convert.
  cinfo.out_color_space = JCS_EXT_BGRX;
  cinfo.quantize_colors = FALSE;
  // The library takes its memory here, within its limit; the pixels come
  // only once it has accepted the picture.
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != 4) {
    Fail(errors, "Unexpected JPEG output size");
  }
  if (!InitPixelBuffer(static_cast<int32_t>(cinfo.output_width), static_cast<int32_t>(cinfo.output_height), 32,
                       picture, false)) {
    Fail(errors, "Picture too large");
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[4];
    const JDIMENSION first = cinfo.output_scanline;
    JDIMENSION n = cinfo.output_height - first;
    if (n > 4) n = 4;
    for (JDIMENSION i = 0; i < n; ++i) rows[i] = picture.Row(static_cast<int32_t>(first + i));
    const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, n);
    for (JDIMENSION i = 0; i < got; ++i) {
      uint8_t* row = rows[i];
      for (int32_t x = 0; x < picture.Width; ++x) row[4 * x + 3] = 0;
    }
    if (got == 0) Fail(errors, "JPEG decoder made no progress");
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, TPixelBuffer& picture, std::string& message) {
  FreePixelBuffer(picture);
  char text[JMSG_LENGTH_MAX] = {};
  if (DecodeJpegShim(data, size, picture, text)) return true;
  FreePixelBuffer(picture);
  message = text;
  return false;
}
