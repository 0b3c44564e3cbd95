// A scriptable stream for tests: an in-memory stream whose n-th Read, Write
// or positioning call can be made to fail or come up short, and which
// counts the calls of each operation.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/streams/base_stream.h"

enum class TFakeOp {
  kRead,
  kWrite,
  kSeek,  // Seek and SetPosition share one call counter
  kGetPosition,
  kGetSize,
  kSetSize,
  kEof,
  kReadByte,
  kWriteByte,
};

class TFakeStream : public TBaseStream {
 public:
  TFakeStream() = default;
  explicit TFakeStream(std::vector<uint8_t> data) : data_(std::move(data)) {}

  // The n-th call (counted from 1) of op fails; with andLater, every call
  // from the n-th on. Counted ops: read, write, seek, positions and sizes.
  void FailCall(TFakeOp op, int n, bool andLater = false);
  // The n-th Read or Write moves at most maxCount bytes.
  void ShortenCall(TFakeOp op, int n, int32_t maxCount);
  void FailRead(int n) { FailCall(TFakeOp::kRead, n); }
  void FailWrite(int n) { FailCall(TFakeOp::kWrite, n); }
  void FailSeek(int n) { FailCall(TFakeOp::kSeek, n); }
  void ShortenRead(int n, int32_t maxCount) { ShortenCall(TFakeOp::kRead, n, maxCount); }
  void ShortenWrite(int n, int32_t maxCount) { ShortenCall(TFakeOp::kWrite, n, maxCount); }
  // Every Read moves at most this many bytes (0 = no limit), as a pipe might.
  void SetReadChunk(int32_t maxCount) { readChunk_ = maxCount; }

  // Calls made so far of op.
  int Calls(TFakeOp op) const;
  void ResetCalls() { calls_.clear(); }

  std::vector<uint8_t>& Data() { return data_; }
  const std::vector<uint8_t>& Data() const { return data_; }
  int64_t Position() const { return position_; }

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  bool Seek(int64_t offset, uint8_t origin) override;
  bool GetPosition(int64_t& position) override;
  bool SetPosition(int64_t position) override;
  bool GetSize(int64_t& size) override;
  bool SetSize(int64_t size) override;
  bool Eof() override;
  bool WriteByte(uint8_t value) override;
  int32_t ReadByte() override;

 private:
  struct TRule {
    bool fail = false;
    bool andLater = false;
    int32_t maxCount = -1;
  };
  // Counts the call; returns the rule that applies to it, if any.
  const TRule* Count(TFakeOp op);

  std::vector<uint8_t> data_;
  int64_t position_ = 0;
  int32_t readChunk_ = 0;
  std::map<TFakeOp, int> calls_;
  std::map<std::pair<TFakeOp, int>, TRule> rules_;
};
