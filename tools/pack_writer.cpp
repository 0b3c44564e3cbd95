/*
 * Collects entries in a libzip archive and puts the finished pack in place in one step. The
 * constructor opens the archive, Add registers entries, and Close writes them and renames the
 * result. archive_ is non-null only while there is something to discard, which tells the
 * destructor whether to clean up. Add must not be called after Close.
 */
#include "tools/pack_writer.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <zip.h>

namespace {

// A fixed time stamp keeps the packs identical from one build to the next.
constexpr time_t kEntryTime = 1767225600;  // 2026-01-01

}  // namespace

TPackWriter::TPackWriter(std::string fileName)
    : fileName_(std::move(fileName)), tempName_(fileName_ + ".tmp") {
  std::filesystem::remove(tempName_);
  int error = 0;
  archive_ = zip_open(tempName_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive_ == nullptr) {
    throw std::runtime_error("cannot create " + tempName_);
  }
}

TPackWriter::~TPackWriter() {
  if (archive_ != nullptr) {
    zip_discard(archive_);
    std::filesystem::remove(tempName_);
  }
}

void TPackWriter::Add(const std::string& entryName, std::vector<uint8_t> data) {
  // A deque keeps its elements in place when it grows at the back, so pointers given to libzip
  // earlier stay valid. The final 0 below leaves freeing to buffers_.
  buffers_.push_back(std::move(data));
  const std::vector<uint8_t>& kept = buffers_.back();
  zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
  if (source == nullptr) {
    throw std::runtime_error("cannot add " + entryName);
  }
  const zip_int64_t index = zip_file_add(archive_, entryName.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // libzip takes over the source only when zip_file_add succeeds.
    zip_source_free(source);
    throw std::runtime_error("cannot add " + entryName + " to " + fileName_);
  }
  zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
  zip_file_set_mtime(archive_, static_cast<zip_uint64_t>(index), kEntryTime, 0);
}

void TPackWriter::Close() {
  if (zip_close(archive_) != 0) {
    // Copied first, because the text belongs to the archive that zip_discard frees.
    const std::string message = zip_strerror(archive_);
    zip_discard(archive_);
    archive_ = nullptr;
    throw std::runtime_error("cannot write " + fileName_ + ": " + message);
  }
  archive_ = nullptr;
  buffers_.clear();
  std::filesystem::rename(tempName_, fileName_);
}
