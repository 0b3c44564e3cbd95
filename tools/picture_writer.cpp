/*
 * Turns an RGB picture into the bytes of a BMP or JPEG file, and wraps such a file in the packed
 * form. The encoders read the rows of TRgbImage directly and return a new byte vector. PackPicture
 * takes any finished file, compresses it behind a size word and then runs ApplyPackKey over the
 * whole. Failures in libjpeg or zlib come out as std::runtime_error.
 */
#include "tools/picture_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <zlib.h>

TRgbImage::TRgbImage(int32_t width, int32_t height, uint32_t fill)
    : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height * 3) {
  for (size_t i = 0; i < Pixels.size(); i += 3) {
    Pixels[i] = static_cast<uint8_t>(fill >> 16);
    Pixels[i + 1] = static_cast<uint8_t>(fill >> 8);
    Pixels[i + 2] = static_cast<uint8_t>(fill);
  }
}

// Coordinates are not checked; x must lie in 0 to Width - 1 and y in 0 to Height - 1. In a picture
// 10 wide, (2, 1) starts at byte 36.
uint32_t TRgbImage::At(int32_t x, int32_t y) const {
  const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
  return (uint32_t{Pixels[i]} << 16) | (uint32_t{Pixels[i + 1]} << 8) | Pixels[i + 2];
}

void TRgbImage::Set(int32_t x, int32_t y, uint32_t rgb) {
  const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
  Pixels[i] = static_cast<uint8_t>(rgb >> 16);
  Pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
  Pixels[i + 2] = static_cast<uint8_t>(rgb);
}

namespace {

// Low byte first, as BMP wants it; bits above the lowest 16 are dropped.
void Put16(TBytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(TBytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

TBytes EncodeBmp(const TRgbImage& image) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16,
  // while 4 pixels take 12 and need no padding.
  const uint32_t stride = (static_cast<uint32_t>(image.Width) * 3 + 3) & ~3u;
  const uint32_t size = stride * static_cast<uint32_t>(image.Height);
  TBytes out;
  out.reserve(54 + size);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + size);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(image.Width));
  Put32(out, static_cast<uint32_t>(image.Height));  // bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, size);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int32_t y = image.Height - 1; y >= 0; --y) {
    const uint8_t* row = image.Pixels.data() + static_cast<size_t>(y) * image.Width * 3;
    for (int32_t x = 0; x < image.Width; ++x) {
      // BMP stores blue first, the reverse of Pixels.
      out.push_back(row[x * 3 + 2]);
      out.push_back(row[x * 3 + 1]);
      out.push_back(row[x * 3]);
    }
    for (uint32_t pad = static_cast<uint32_t>(image.Width) * 3; pad < stride; ++pad) {
      out.push_back(0);
    }
  }
  return out;
}

namespace {

struct TJpegError {
  // Must stay the first member: JpegFail casts the pointer to Manager back to the whole
  // TJpegError.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

// libjpeg requires that error_exit does not return, so this jumps back to the setjmp in
// EncodeJpeg.
void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegError*>(info->err)->Jump, 1);
}

}  // namespace

TBytes EncodeJpeg(const TRgbImage& image, int quality) {
  jpeg_compress_struct info{};
  TJpegError error{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JpegFail;
  unsigned char* buffer = nullptr;
  unsigned long bufferSize = 0;
  if (setjmp(error.Jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    throw std::runtime_error("JPEG encoding failed");
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &bufferSize);
  info.image_width = static_cast<JDIMENSION>(image.Width);
  info.image_height = static_cast<JDIMENSION>(image.Height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg advances next_scanline itself. Its row type is not const, but the compressor only
    // reads the pixels.
    JSAMPROW row = const_cast<JSAMPROW>(image.Pixels.data() +
                                        static_cast<size_t>(info.next_scanline) * image.Width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  TBytes out(buffer, buffer + bufferSize);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

void ApplyPackKey(TBytes& data, uint32_t n) {
  // The start key folds the four bytes of n together: n = 300 (0x12C) gives 0x2C ^ 0x01 ^ 0x5A =
  // 0x77, and the next key is 0xAE. Keys depend on n and the position, not on the data, so a
  // second pass with the same n restores the bytes.
  uint32_t key = (n ^ (n >> 8) ^ (n >> 16) ^ (n >> 24) ^ 0x5A) & 0xFF;
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] ^= static_cast<uint8_t>(key);
    key = (key * 167 + 13 + static_cast<uint32_t>(i)) & 0xFF;
  }
}

TBytes PackPicture(const TBytes& plainFile) {
  // compressBound gives the worst case; compress2 replaces packedSize with the real length, and
  // out is cut to that.
  uLongf packedSize = compressBound(static_cast<uLong>(plainFile.size()));
  TBytes out(4 + packedSize);
  if (compress2(out.data() + 4, &packedSize, plainFile.data(), static_cast<uLong>(plainFile.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib compression failed");
  }
  out.resize(4 + packedSize);
  const uint32_t plainSize = static_cast<uint32_t>(plainFile.size());
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<uint8_t>(plainSize >> (8 * i));
  }
  // Has to follow the resize, since the key starts from the final size including the 4 size bytes.
  ApplyPackKey(out, static_cast<uint32_t>(out.size()));
  // The loader takes a file that starts like a plain picture as plain; the
  // first byte carries nothing, so one bit of it is free to change.
  if ((out[0] == 'B' && out[1] == 'M') || (out[0] == 0xFF && out[1] == 0xD8)) {
    out[0] ^= 1;
  }
  return out;
}
