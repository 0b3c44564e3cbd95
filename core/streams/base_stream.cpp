// Default single-byte operations and the end test shared by every stream.
#include "core/streams/base_stream.h"

#include "core/streams/stream_utils.h"

bool TBaseStream::Eof() { return StreamEOF(*this); }

bool TBaseStream::WriteByte(uint8_t value) { return Write(&value, 1) == 1; }

int32_t TBaseStream::ReadByte() { return ReadByteByRead(*this); }
