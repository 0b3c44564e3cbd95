// Temporary directories for tests.
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/lists/system_encoding.h"

TTempDir::TTempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the unique name over the six X's in place, so
  // it needs a buffer of our own, and path_ can be taken from it only afterwards.
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvane-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  // A destructor must not throw, so the error_code overload is used and a directory that cannot be
  // removed stays behind without a word.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TTempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

std::u16string TTempDir::File16(std::string_view name) const { return SystemToUtf16(File(name)); }

bool TTempDir::WriteFile(std::string_view name, std::string_view bytes) const {
  // A failed open sets the stream's fail state, so the check at the end reports that as well.
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool TTempDir::WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) const {
  return WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> TTempDir::ReadFile(std::string_view name) const {
  std::ifstream in(File(name), std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TTempDir::Exists(std::string_view name) const {
  std::error_code ignored;
  // With an error_code, a path that cannot be examined gives false instead of an exception.
  return std::filesystem::exists(File(name), ignored);
}
