// Fuzzes the "Strings.txt" reader: header values, section line and body
// lines, in every encoding the byte-order mark can pick.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/resources/language_strings.h"
#include "core/lists/unicode_string_list.h"
#include "core/streams/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(kMaxStringsFileSize)) return 0;
  TMemoryDataStream stream;
  stream.Write(data, static_cast<int32_t>(size));
  stream.SetPosition(0);

  TUnicodeStringList lines;
  lines.LoadFromStream(stream);
  // A name comes from one line of the file, or is the default.
  const TStringsHeader header = ParseStringsHeader(lines);
  if (header.Name != u"Unknown" && header.Name.size() > size) std::abort();

  stream.SetPosition(0);
  TLanguageStrings strings;
  ParseStringsSection(strings, stream);
  if (strings.Names().Count() != strings.Values().Count()) std::abort();
  for (int32_t i = 0; i < strings.Count(); ++i) {
    const std::u16string* text = strings.Lookup(strings.Names().Get(i));
    // The first pair of a name answers it.
    if (text == nullptr) std::abort();
  }
  return 0;
}
