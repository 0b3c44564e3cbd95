// Loads arbitrary bytes as a text file and checks the text helpers that see
// outside bytes: decoding never grows the text beyond one unit per byte,
// UTF-8 written back decodes to the same units, lines survive a join and
// split, and the 8-bit and UTF-16 integer parsers agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/lists/integer_text.h"
#include "core/lists/unicode_string_list.h"
#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::u16string units = Utf8ToUtf16(bytes);
  if (units.size() > bytes.size()) std::abort();
  if (Utf8ToUtf16(Utf16ToUtf8(units)) != units) std::abort();

  if (size < 256) {
    bool ascii = true;
    for (const char c : bytes) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
    if (ascii && AnsiStrToIntOrZero(bytes) != StrToIntOrZero(units)) {
      std::abort();
    }
  }

  TMemoryDataStream stream;
  if (size > 0 && stream.Write(data, static_cast<int32_t>(size)) !=
                      static_cast<int32_t>(size)) {
    return 0;
  }
  if (!stream.SetPosition(0)) return 0;
  TUnicodeStringList lines;
  if (!lines.LoadFromStream(stream)) std::abort();
  TUnicodeStringList again;
  again.SetText(lines.GetText());
  if (again.Count() != lines.Count()) std::abort();
  for (int32_t i = 0; i < lines.Count(); ++i) {
    if (again.Get(i) != lines.Get(i)) std::abort();
  }
  return 0;
}
