// JPEG pictures through the JPEG library, with the pixels its BMP writer
// would give: colour as blue, green, red; greyscale through a grey palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/resources/pixel_buffer.h"

// Decodes a whole JPEG file held in memory into a new bottom-up 32-bit
// picture (fourth byte 0). False, with the picture empty and message set to
// the library's text, when the library reports an error or the picture is
// CMYK or beyond the picture limits.
bool DecodeJpeg(const uint8_t* data, size_t size, TPixelBuffer& picture, std::string& message);
