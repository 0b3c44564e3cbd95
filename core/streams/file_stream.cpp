// File streams on POSIX descriptors.
#include "core/streams/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/lists/system_encoding.h"

#ifndef O_LARGEFILE
#define O_LARGEFILE 0
#endif

static_assert(sizeof(off_t) == 8, "64-bit file offsets are required");

THandleDataStream::~THandleDataStream() {
  // close() must not be retried on EINTR: the descriptor is gone either way.
  if (handle_ != -1) ::close(handle_);
}

int32_t THandleDataStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::read(handle_, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t THandleDataStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::write(handle_, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

bool THandleDataStream::Seek(int64_t offset, uint8_t origin) {
  int whence;
  switch (origin) {
    case kSeekFromStart: whence = SEEK_SET; break;
    case kSeekFromCurrent: whence = SEEK_CUR; break;
    case kSeekFromEnd: whence = SEEK_END; break;
    default: return false;  // 3 and 4 would be SEEK_DATA and SEEK_HOLE
  }
  return ::lseek(handle_, static_cast<off_t>(offset), whence) >= 0;
}

bool THandleDataStream::GetPosition(int64_t& position) {
  position = ::lseek(handle_, 0, SEEK_CUR);
  return position >= 0;
}

bool THandleDataStream::SetPosition(int64_t position) { return Seek(position, kSeekFromStart); }

bool THandleDataStream::GetSize(int64_t& size) {
  const off_t current = ::lseek(handle_, 0, SEEK_CUR);
  if (current < 0) {
    size = -1;
    return false;
  }
  size = ::lseek(handle_, 0, SEEK_END);
  const bool restored = ::lseek(handle_, current, SEEK_SET) == current;
  return size >= 0 && restored;
}

bool THandleDataStream::SetSize(int64_t size) {
  if (size < 0 || !Seek(size, kSeekFromStart)) return false;
  int rc;
  do {
    rc = ::ftruncate(handle_, static_cast<off_t>(size));
  } while (rc < 0 && errno == EINTR);
  return rc == 0;
}

int FileOpenFlags(uint8_t mode) {
  int flags;
  switch (mode) {
    case kFileRead: flags = O_RDONLY; break;
    case kFileWrite: flags = O_WRONLY; break;
    case kFileReadWrite: flags = O_RDWR; break;
    case kFileReadCreate: flags = O_RDONLY | O_CREAT; break;
    case kFileWriteCreate: flags = O_WRONLY | O_CREAT; break;
    case kFileReadWriteCreate: flags = O_RDWR | O_CREAT; break;
    default: flags = O_RDWR | O_CREAT | O_TRUNC; break;
  }
  // Descriptors are not handed on to child processes.
  return flags | O_LARGEFILE | O_CLOEXEC;
}

namespace {

int OpenFile(std::u16string_view fileName, uint8_t mode, TFileKind kind) {
  // A NUL would silently cut the name short.
  if (fileName.find(u'\0') != std::u16string_view::npos) return -1;
  std::string systemName;
  if (!Utf16ToSystem(fileName, systemName)) return -1;
  const bool regularOnly = kind == TFileKind::kRegular;
  const int flags = FileOpenFlags(mode) | (regularOnly ? O_NONBLOCK : 0);
  int fd;
  do {
    fd = ::open(systemName.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // A directory opens read-only on this system but is no file to read.
  struct stat info {};
  const bool refused =
      ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || (regularOnly && !S_ISREG(info.st_mode));
  if (refused) {
    ::close(fd);
    return -1;
  }
  // The flag only kept the open from waiting; a regular file's reads never
  // wait anyway, and nothing later should see it.
  if (regularOnly) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace

TFileDataStream::TFileDataStream(std::u16string_view fileName, uint8_t mode, uint8_t /*share*/,
                                 TFileKind kind)
    : THandleDataStream(OpenFile(fileName, mode, kind)), failed_(handle_ == -1) {}
