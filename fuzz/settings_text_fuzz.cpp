// Parses arbitrary bytes as a settings file, reads every key it made, and
// checks that any string and integer written by the settings writer reads
// back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/settings/text_config_reader.h"
#include "core/settings/text_config_writer.h"
#include "core/streams/memory_stream.h"

namespace {

void Fill(TMemoryDataStream& stream, std::string_view bytes) {
  if (!bytes.empty()) stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    TMemoryDataStream stream;
    Fill(stream, bytes);
    TTextConfigReader reader(stream);
    // BeginGroup may add nodes, so the names are copied first.
    const size_t parsed = reader.Nodes().size();
    for (size_t i = 0; i < parsed; ++i) {
      const std::string name = reader.Nodes()[i].Name;
      reader.ReadString(name, "");
      reader.ReadInteger(name, 0);
      reader.BeginGroup(name);
    }
    for (size_t i = 0; i < parsed; ++i) reader.EndGroup("");
  }

  int32_t number = 0;
  std::memcpy(&number, data, std::min(size, sizeof number));
  TMemoryDataStream stream;
  {
    TTextConfigWriter writer(stream);
    writer.BeginGroup("G");
    writer.WriteString("Text", bytes);
    writer.WriteInteger("Number", number);
    writer.EndGroup("G");
  }
  stream.SetPosition(0);
  TTextConfigReader reader(stream);
  reader.BeginGroup("g");
  if (reader.ReadString("TEXT", "") != bytes) std::abort();
  // A default that differs from the number, without overflowing at INT32_MAX.
  const int32_t otherNumber = number == INT32_MAX ? 0 : number + 1;
  if (reader.ReadInteger("number", otherNumber) != number) std::abort();
  return 0;
}
