/*
 * Holds UTF-16 strings, each with an untyped object pointer, and turns them into text and back.
 * Adding goes through Insert, the one place that raises capacity_. LoadFromStream picks the
 * encoding from the byte-order mark, decodes the rest of the stream into one string and hands it
 * to SetText, which replaces the items. AddStrings, SetText and LoadFromStream bracket their work
 * with BeginUpdate and EndUpdate, and the pairs nest, since LoadFromStream calls SetText inside
 * its own.
 */
#include "core/lists/unicode_string_list.h"

#include <cassert>
#include <limits>

#include "core/lists/list_growth.h"
#include "core/lists/system_encoding.h"
#include "core/lists/utf8.h"
#include "core/streams/stream_utils.h"

void TUnicodeStringList::Insert(int32_t index, std::u16string_view s) {
  // index may equal GetCount(), which appends; the other methods that take an index need an
  // existing item.
  assert(index >= 0 && index <= GetCount());
  if (GetCount() == capacity_) {
    capacity_ = GrownListCapacity(capacity_);
    items_.reserve(static_cast<size_t>(capacity_));
  }
  items_.insert(items_.begin() + index, TItem{std::u16string(s), nullptr});
}

int32_t TUnicodeStringList::Add(std::u16string_view s) {
  const int32_t index = GetCount();
  Insert(index, s);
  return index;
}

int32_t TUnicodeStringList::AddObject(std::u16string_view s, void* object) {
  const int32_t index = Add(s);
  PutObject(index, object);
  return index;
}

void TUnicodeStringList::AddStrings(const TUnicodeStringList& source) {
  BeginUpdate();
  // Counted up front so that adding a list to itself doubles it once.
  const int32_t count = source.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    // Copied first: adding to itself may move source's items.
    const std::u16string s = source.Get(i);
    AddObject(s, source.GetObject(i));
  }
  EndUpdate();
}

const std::u16string& TUnicodeStringList::Get(int32_t index) const {
  assert(index >= 0 && index < GetCount());
  return items_[static_cast<size_t>(index)].str;
}

void* TUnicodeStringList::GetObject(int32_t index) const {
  assert(index >= 0 && index < GetCount());
  return items_[static_cast<size_t>(index)].obj;
}

void TUnicodeStringList::Put(int32_t index, std::u16string_view s) {
  assert(index >= 0 && index < GetCount());
  items_[static_cast<size_t>(index)].str = std::u16string(s);
}

void TUnicodeStringList::PutObject(int32_t index, void* object) {
  assert(index >= 0 && index < GetCount());
  items_[static_cast<size_t>(index)].obj = object;
}

void TUnicodeStringList::Delete(int32_t index) {
  assert(index >= 0 && index < GetCount());
  items_.erase(items_.begin() + index);
}

void TUnicodeStringList::Clear() {
  if (items_.empty()) return;
  items_ = {};
  capacity_ = 0;
}

std::u16string TUnicodeStringList::GetText() const {
  size_t length = 0;
  // The 2 is for the CR LF written after each item, the last one included, so the items "a" and
  // "b" give 6 units.
  for (const TItem& item : items_) length += item.str.size() + 2;
  std::u16string text;
  text.reserve(length);
  for (const TItem& item : items_) {
    text += item.str;
    text += u"\r\n";
  }
  return text;
}

void TUnicodeStringList::SetText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  const size_t size = text.size();
  // A NUL ends the text and what follows it is dropped. A line break at the very end starts no
  // further item: "a\r\n" gives one item, "a\r\n\r\n" gives two, the second empty.
  while (i < size && text[i] != u'\0') {
    const size_t start = i;
    while (i < size && text[i] != u'\r' && text[i] != u'\n' &&
           text[i] != u'\0') {
      ++i;
    }
    Add(text.substr(start, i - start));
    // CR, LF and the pair CR LF each count as one break, while LF CR counts as two.
    if (i < size && text[i] == u'\r') ++i;
    if (i < size && text[i] == u'\n') ++i;
  }
  EndUpdate();
}

namespace {

// kSystem is the choice for a stream that starts with none of the known byte-order marks.
enum class TTextEncoding { kSystem, kUtf8, kUtf16LE, kUtf16BE };

// Reads the rest of the stream as text of the given encoding.
bool ReadRemainingText(TBaseStream& stream, TTextEncoding encoding,
                       std::u16string& text) {
  const int64_t remaining = StreamSize(stream) - StreamPosition(stream);
  // Nothing left to read is a success, and text keeps the value it came in with.
  if (remaining <= 0) return true;
  // ReadExact is given its length as an int32_t, so a larger remainder is refused before the
  // narrowing below.
  if (remaining > std::numeric_limits<int32_t>::max()) return false;
  const auto byteCount = static_cast<int32_t>(remaining);
  const bool utf16 = encoding == TTextEncoding::kUtf16LE ||
                     encoding == TTextEncoding::kUtf16BE;
  // A final odd byte of UTF-16 text is not read.
  std::string bytes(static_cast<size_t>(utf16 ? byteCount / 2 * 2 : byteCount),
                    '\0');
  if (!ReadExact(stream, bytes.data(), static_cast<int32_t>(bytes.size()))) {
    return false;
  }
  if (!utf16) {
    text = encoding == TTextEncoding::kUtf8 ? Utf8ToUtf16(bytes)
                                            : SystemToUtf16(bytes);
    return true;
  }
  // high is the offset of the upper byte within each pair, and 1 - high that of the lower one.
  // Little-endian bytes 41 00 give hi 0x00 and lo 0x41, so the unit is 0x0041.
  const int high = encoding == TTextEncoding::kUtf16BE ? 0 : 1;
  text.resize(bytes.size() / 2);
  for (size_t k = 0; k < text.size(); ++k) {
    const auto hi = static_cast<uint8_t>(bytes[2 * k + high]);
    const auto lo = static_cast<uint8_t>(bytes[2 * k + 1 - high]);
    text[k] = static_cast<char16_t>((hi << 8) | lo);
  }
  return true;
}

bool DetectAndReadText(TBaseStream& stream, std::u16string& text) {
  uint8_t mark[3] = {0, 0, 0};
  int32_t n = 0;
  // A short stream gives fewer bytes; Read may also return them piecemeal.
  while (n < 3) {
    const int32_t got = stream.Read(mark + n, 3 - n);
    if (got <= 0) break;
    n += got;
  }
  TTextEncoding encoding = TTextEncoding::kSystem;
  // Counts the bytes read that are not part of a mark and must be read again as text. Without a
  // mark that is all n of them; after a two-byte UTF-16 mark it is n - 2, so 1 when a third byte
  // was read.
  int32_t back = n;
  if (n == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
    encoding = TTextEncoding::kUtf8;
    back = 0;
  } else if (n >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
    encoding = TTextEncoding::kUtf16LE;
    back = n - 2;
  } else if (n >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
    encoding = TTextEncoding::kUtf16BE;
    back = n - 2;
  }
  // This has to come before ReadRemainingText, which works out the length from the stream's
  // current position.
  if (back > 0 && !stream.Seek(-back, kSeekFromCurrent)) return false;
  return ReadRemainingText(stream, encoding, text);
}

}  // namespace

bool TUnicodeStringList::LoadFromStream(TBaseStream& stream) {
  BeginUpdate();
  std::u16string text;
  const bool ok = DetectAndReadText(stream, text);
  // The items are replaced only after the whole stream has been decoded, so a failed load leaves
  // the earlier ones in place.
  if (ok) SetText(text);
  EndUpdate();
  return ok;
}
