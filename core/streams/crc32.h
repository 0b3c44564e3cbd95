// CRC-32 of zip and gzip (reflected, polynomial 0xEDB88320).
#pragma once

#include <cstdint>

// Advances the CRC register over count bytes. No inversion happens here:
// start from 0xFFFFFFFF and complement the end value for the zip CRC.
// count <= 0 returns crc unchanged.
uint32_t Crc32Update(uint32_t crc, const void* buffer, int32_t count);

// The plain byte-at-a-time form; every faster path must agree with it.
uint32_t Crc32UpdateBytewise(uint32_t crc, const void* buffer, int32_t count);
