// Streams over operating-system file descriptors.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/streams/base_stream.h"

// A stream over a descriptor it owns and closes. Every operation is one
// system call (interrupted calls are retried); a short count is passed on.
class THandleDataStream : public TBaseStream {
 public:
  // Takes ownership of handle; -1 gives a stream on which everything fails.
  explicit THandleDataStream(int32_t handle = -1) : handle_(handle) {}
  ~THandleDataStream() override;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  // Origins other than 0, 1 and 2 fail.
  bool Seek(int64_t offset, uint8_t origin) override;
  // Stores -1 when the query fails.
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  // Leaves the position where it was.
  bool GetSize(int64_t& size) override;
  // Moves to size, then cuts or extends the file there; nothing is cut when
  // the move fails.
  bool SetSize(int64_t size) override;

  int32_t Handle() const { return handle_; }

 protected:
  int32_t handle_;
};

// Open modes.
inline constexpr uint8_t kFileCreateReadWrite = 0;  // create or empty
inline constexpr uint8_t kFileRead = 1;
inline constexpr uint8_t kFileWrite = 2;
inline constexpr uint8_t kFileReadWrite = 3;
inline constexpr uint8_t kFileReadCreate = 4;
inline constexpr uint8_t kFileWriteCreate = 5;
inline constexpr uint8_t kFileReadWriteCreate = 6;

// The POSIX open flags of a mode byte; unknown modes count as mode 0.
int FileOpenFlags(uint8_t mode);

// What a name may stand for to be opened. A folder is never opened.
enum class TFileKind : uint8_t {
  kAny,
  // Only a regular file (a link to one included). The open never waits: a
  // FIFO or a device under the name would block it, or answer endlessly.
  kRegular,
};

// A named file, open from construction to destruction. Construction never
// throws: a file that cannot be opened leaves Failed() true, and every
// operation then fails. New files get the permission bits 0666 less the
// umask. The share byte has no effect on this system.
class TFileDataStream : public THandleDataStream {
 public:
  TFileDataStream(std::u16string_view fileName, uint8_t mode, uint8_t share,
                  TFileKind kind = TFileKind::kAny);

  bool Failed() const { return failed_; }

 private:
  bool failed_;
};
