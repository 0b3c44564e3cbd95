// A growable list of UTF-16 strings, each with an object pointer the list
// does not own; it joins and splits text by lines and loads text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/streams/base_stream.h"

class TUnicodeStringList {
 public:
  TUnicodeStringList() = default;

  // Indices are 0-based and not range-checked.
  void Insert(int32_t index, std::u16string_view s);
  int32_t Add(std::u16string_view s);
  int32_t AddObject(std::u16string_view s, void* object);
  void AddStrings(const TUnicodeStringList& source);
  const std::u16string& Get(int32_t index) const;
  void* GetObject(int32_t index) const;
  int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  int32_t Count() const { return GetCount(); }
  int32_t Capacity() const { return capacity_; }
  // Replaces the string and keeps the object.
  void Put(int32_t index, std::u16string_view s);
  void PutObject(int32_t index, void* object);
  void Delete(int32_t index);
  // Empties the list and frees the array; objects are left alone.
  void Clear();

  // Every string followed by CR LF, the last one included.
  std::u16string GetText() const;
  // Replaces the content with the lines of text: CR LF, a lone CR and a lone
  // LF each end a line, U+0000 ends the text, and a final line end adds no
  // empty line.
  void SetText(std::u16string_view text);

  // Nested brackets around a batch of changes.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() { --updateCount_; }
  int32_t UpdateCount() const { return updateCount_; }

  // Reads from the stream's position to its end: a UTF-8 or UTF-16 (either
  // order) byte-order mark picks the encoding, else the text is in the
  // system's 8-bit character set. False on a failed seek or read, and the
  // list then keeps its previous content.
  bool LoadFromStream(TBaseStream& stream);

 private:
  struct TItem {
    std::u16string str;
    void* obj = nullptr;
  };

  std::vector<TItem> items_;
  int32_t capacity_ = 0;
  int32_t updateCount_ = 0;
};
