// Test entry point: pins the locale so that case mapping, collation and the
// 8-bit conversions give the same results on every machine.
#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::fprintf(stderr, "the C.UTF-8 locale is not available\n");
    return 2;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
