// Reading "Font.inf", glyph lookup, measuring and shortening text.
#include "app/resources/bitmap_font.h"

#include <algorithm>

#include "app/resources/language_strings.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"

TFontInfo FontInfo;

namespace {

// Little-endian fields of a record whose missing bytes read as zero.
class TZeroFilledReader {
 public:
  TZeroFilledReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint32_t Bytes(size_t offset, int count) const {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      const size_t at = offset + static_cast<size_t>(i);
      if (at < size_) value |= uint32_t{data_[at]} << (8 * i);
    }
    return value;
  }
  int32_t Int32(size_t offset) const { return static_cast<int32_t>(Bytes(offset, 4)); }
  uint16_t UInt16(size_t offset) const { return static_cast<uint16_t>(Bytes(offset, 2)); }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace

void ParseFontInfo(const uint8_t* data, size_t size, TFontInfo& font) {
  const TZeroFilledReader reader(data, size);
  font.Header.PictureWidth = reader.Int32(0);
  font.Header.PictureHeight = reader.Int32(4);
  font.Header.GlyphHeight = reader.Int32(8);
  // The record count counts the header too: a file of 12 + 14 N bytes has
  // N records, and a record cut short keeps zeros where its bytes end. The
  // size is that of one pack entry, which the pack access bounds.
  const size_t count = size / kFontGlyphRecordSize;
  font.FontGlyphs.assign(count, TFontGlyph{});
  for (size_t k = 0; k < count; ++k) {
    const size_t at = kFontInfoHeaderSize + k * kFontGlyphRecordSize;
    TFontGlyph& glyph = font.FontGlyphs[k];
    glyph.CharCode = reader.UInt16(at);
    glyph.X = reader.Int32(at + 2);
    glyph.Y = reader.Int32(at + 6);
    glyph.Width = reader.Int32(at + 10);
  }
}

void LoadFontInfo(TZipArchive& pack, std::u16string_view fileName, TFontInfo& font) {
  TMemoryDataStream file;
  ReadPackFile(pack, fileName, file);
  ParseFontInfo(file.Data(), static_cast<size_t>(file.Size()), font);
}

void FreeFontInfo() {
  FontInfo.Header = TFontInfoHeader{};
  std::vector<TFontGlyph>().swap(FontInfo.FontGlyphs);
}

int32_t FindGlyph(const TFontInfo& font, char16_t code) {
  const std::vector<TFontGlyph>& glyphs = font.FontGlyphs;
  int64_t lo = 0;
  int64_t hi = static_cast<int64_t>(glyphs.size()) - 1;
  while (lo <= hi) {
    const int64_t mid = (lo + hi) / 2;
    const uint16_t at = glyphs[static_cast<size_t>(mid)].CharCode;
    if (at < code) {
      lo = mid + 1;
    } else if (at > code) {
      hi = mid - 1;
    } else {
      return static_cast<int32_t>(mid);
    }
  }
  return -1;
}

TGlyphCell GlyphCell(const TFontGlyph& glyph, int32_t glyphHeight, const TLogicalScale& scale) {
  TGlyphCell cell;
  cell.SourceLeft = scale.Scale(glyph.X);
  cell.SourceTop = scale.Scale(glyph.Y);
  cell.Width = scale.Scale(int64_t{glyph.X} + glyph.Width) - cell.SourceLeft;
  cell.Height = scale.Scale(int64_t{glyph.Y} + glyphHeight) - cell.SourceTop;
  return cell;
}

int64_t TFontMetrics::CodeWidth(char16_t code) const {
  const int32_t g = FindGlyph(font_, code);
  if (g < 0) return 0;
  return GlyphCell(font_.FontGlyphs[static_cast<size_t>(g)], font_.Header.GlyphHeight, scale_)
      .Width;
}

int32_t TFontMetrics::GlyphTextWidth(std::u16string_view text) const {
  // A sum of clamped steps stays far inside 64 bits for any text that fits
  // in memory.
  int64_t width = 0;
  for (const char16_t c : text) width += CodeWidth(c);
  return TLogicalScale::Clamp32(width);
}

std::u16string TFontMetrics::EllipsisText(std::u16string_view text, int32_t maxWidth) const {
  if (GlyphTextWidth(text) <= maxWidth) return std::u16string(text);
  // The widths of prefix + ellipsis, longest first, from one pass of prefix
  // sums rather than measuring every candidate again.
  std::vector<int64_t> prefixWidth(text.size() + 1, 0);
  for (size_t i = 0; i < text.size(); ++i) prefixWidth[i + 1] = prefixWidth[i] + CodeWidth(text[i]);
  const int64_t ellipsisWidth = CodeWidth(kEllipsis);
  size_t keep = 0;
  for (size_t k = text.size(); k-- > 0;) {
    if (TLogicalScale::Clamp32(prefixWidth[k] + ellipsisWidth) <= maxWidth) {
      keep = k;
      break;
    }
  }
  std::u16string result(text.substr(0, keep));
  result += kEllipsis;
  return result;
}

void TFontMetrics::WidestCaption(int32_t& width, std::u16string_view key) const {
  width = std::max(width, GlyphTextWidth(GetString(key)));
}
