// Scriptable in-memory stream for tests.
#include "tests/support/fake_stream.h"

#include <algorithm>
#include <cstring>

#include "core/streams/stream_utils.h"

// Calls are numbered from 1 for each operation. Only the failure fields are set, so a limit given
// by ShortenCall for the same call remains in the rule.
void TFakeStream::FailCall(TFakeOp op, int n, bool andLater) {
  TRule& rule = rules_[{op, n}];
  rule.fail = true;
  rule.andLater = andLater;
}

void TFakeStream::ShortenCall(TFakeOp op, int n, int32_t maxCount) { rules_[{op, n}].maxCount = maxCount; }

int TFakeStream::Calls(TFakeOp op) const {
  const auto it = calls_.find(op);
  return it == calls_.end() ? 0 : it->second;
}

// Counts the call first, so failed calls are numbered too. A rule for exactly this call wins over
// a lasting failure: after FailCall(op, 2, true), calls 2, 3 and 4 fail, but a rule made for call
// 3 decides that one alone.
const TFakeStream::TRule* TFakeStream::Count(TFakeOp op) {
  const int n = ++calls_[op];
  const auto exact = rules_.find({op, n});
  if (exact != rules_.end()) return &exact->second;
  for (const auto& [key, rule] : rules_) {
    if (key.first == op && rule.fail && rule.andLater && key.second <= n) return &rule;
  }
  return nullptr;
}

int32_t TFakeStream::Read(void* buffer, int32_t count) {
  const TRule* rule = Count(TFakeOp::kRead);
  if (rule != nullptr && rule->fail) return 0;
  // The position can be negative or past the end, since SetPosition takes any value.
  if (count <= 0 || position_ < 0 || position_ >= static_cast<int64_t>(data_.size())) return 0;
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(data_.size()) - position_);
  // The smallest limit wins: with 3 bytes left, a request for 8 and a maxCount of 2, the read
  // returns 2 and moves on by 2.
  if (rule != nullptr && rule->maxCount >= 0) n = std::min<int64_t>(n, rule->maxCount);
  if (readChunk_ > 0) n = std::min<int64_t>(n, readChunk_);
  if (n > 0) std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
  position_ += n;
  return static_cast<int32_t>(n);
}

int32_t TFakeStream::Write(const void* buffer, int32_t count) {
  const TRule* rule = Count(TFakeOp::kWrite);
  if (rule != nullptr && rule->fail) return 0;
  if (count <= 0 || position_ < 0) return 0;
  int64_t n = count;
  if (rule != nullptr && rule->maxCount >= 0) n = std::min<int64_t>(n, rule->maxCount);
  const int64_t end = position_ + n;
  // Writing past the end fills the gap with zeros: 2 bytes at position 6 of a 4-byte stream make
  // it 8 long.
  if (end > static_cast<int64_t>(data_.size())) data_.resize(static_cast<size_t>(end), 0);
  if (n > 0) std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(n));
  position_ = end;
  return static_cast<int32_t>(n);
}

bool TFakeStream::Seek(int64_t offset, uint8_t origin) {
  const TRule* rule = Count(TFakeOp::kSeek);
  if (rule != nullptr && rule->fail) return false;
  int64_t target = 0;
  // A refused target leaves the position where it was.
  if (!SeekTarget(offset, origin, position_, static_cast<int64_t>(data_.size()), target)) return false;
  position_ = target;
  return true;
}

bool TFakeStream::GetPosition(int64_t& position) {
  const TRule* rule = Count(TFakeOp::kGetPosition);
  if (rule != nullptr && rule->fail) return false;
  position = position_;
  return true;
}

bool TFakeStream::SetPosition(int64_t position) {
  // Shares its numbering with Seek, so a rule for the second kSeek call may hit either method.
  const TRule* rule = Count(TFakeOp::kSeek);
  if (rule != nullptr && rule->fail) return false;
  position_ = position;
  return true;
}

bool TFakeStream::GetSize(int64_t& size) {
  const TRule* rule = Count(TFakeOp::kGetSize);
  if (rule != nullptr && rule->fail) return false;
  size = static_cast<int64_t>(data_.size());
  return true;
}

bool TFakeStream::SetSize(int64_t size) {
  const TRule* rule = Count(TFakeOp::kSetSize);
  if ((rule != nullptr && rule->fail) || size < 0) return false;
  data_.resize(static_cast<size_t>(size), 0);
  // Shrinking pulls the position back to the new end; growing leaves it in place.
  position_ = std::min(position_, size);
  return true;
}

// Only counted: the result of Count is dropped, so rules for this operation have no effect here.
// The same goes for the two byte methods below.
bool TFakeStream::Eof() {
  Count(TFakeOp::kEof);
  return TBaseStream::Eof();
}

bool TFakeStream::WriteByte(uint8_t value) {
  Count(TFakeOp::kWriteByte);
  return TBaseStream::WriteByte(value);
}

int32_t TFakeStream::ReadByte() {
  Count(TFakeOp::kReadByte);
  return TBaseStream::ReadByte();
}
