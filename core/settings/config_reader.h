// The abstract settings reader and writer: typed values by key inside nested
// groups. The text form keeps the user's settings; the binary form reads
// game descriptions field by field and ignores keys and groups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/streams/base_stream.h"

// Every Read takes the caller's default, which answers a missing key. Keys
// and values are 8-bit strings.
class TConfigReader {
 public:
  // The stream is not owned and must outlive the reader.
  explicit TConfigReader(TBaseStream& stream) : stream_(stream) {}
  virtual ~TConfigReader() = default;
  TConfigReader(const TConfigReader&) = delete;
  TConfigReader& operator=(const TConfigReader&) = delete;

  virtual void BeginGroup(std::string_view name) = 0;
  virtual void EndGroup(std::string_view name) = 0;
  virtual std::string ReadString(std::string_view key, std::string_view defaultValue) = 0;
  // At most 255 bytes.
  virtual std::string ReadShortString(std::string_view key, std::string_view defaultValue) = 0;
  virtual uint16_t ReadWord(std::string_view key, uint16_t defaultValue) = 0;
  virtual int32_t ReadInteger(std::string_view key, int32_t defaultValue) = 0;
  virtual bool ReadBool(std::string_view key, bool defaultValue) = 0;

  TBaseStream& Stream() const { return stream_; }

 private:
  TBaseStream& stream_;
};

// Writes each value at once; failures of the stream are not reported.
class TConfigWriter {
 public:
  // The stream is not owned and must outlive the writer.
  explicit TConfigWriter(TBaseStream& stream) : stream_(stream) {}
  virtual ~TConfigWriter() = default;
  TConfigWriter(const TConfigWriter&) = delete;
  TConfigWriter& operator=(const TConfigWriter&) = delete;

  virtual void BeginGroup(std::string_view name) = 0;
  virtual void EndGroup(std::string_view name) = 0;
  virtual void WriteString(std::string_view key, std::string_view value) = 0;
  virtual void WriteInteger(std::string_view key, int32_t value) = 0;
  virtual void WriteBool(std::string_view key, bool value) = 0;

  TBaseStream& Stream() const { return stream_; }

 private:
  TBaseStream& stream_;
};
