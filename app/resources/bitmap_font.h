// The bitmap font: "Font.inf" gives the cell of every glyph in the two font
// pictures; text is measured and shortened here in back-buffer pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/resources/logical_scale.h"
#include "core/zip/zip_archive.h"

// Sizes in logical units of the design space.
struct TFontInfoHeader {
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t GlyphHeight = 0;
};

// One glyph cell; Width is also the advance.
struct TFontGlyph {
  uint16_t CharCode = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
};

// The description's entry name in the packs.
inline constexpr std::u16string_view kFontInfoFileName = u"Font.inf";
inline constexpr int32_t kFontInfoHeaderSize = 12;
inline constexpr int32_t kFontGlyphRecordSize = 14;
inline constexpr char16_t kEllipsis = u'\u2026';

struct TFontInfo {
  TFontInfoHeader Header;
  // In file order, which must be ascending by CharCode.
  std::vector<TFontGlyph> FontGlyphs;
};

// The program's one font, read once at start-up and kept to the end.
extern TFontInfo FontInfo;

// Replaces font with the description in the bytes: size / 14 records (the
// header counts), each zero where the bytes end early, so a file shorter
// than 14 bytes gives no glyphs and a short header keeps zeros.
void ParseFontInfo(const uint8_t* data, size_t size, TFontInfo& font);
// Reads fileName from the pack (missing: the pack access's fatal error)
// into font. At start-up: LoadFontInfo(Resources->FilePack(kFontInfoFileName),
// kFontInfoFileName, FontInfo), once; a later change of language keeps it.
void LoadFontInfo(TZipArchive& pack, std::u16string_view fileName, TFontInfo& font);
// Empties FontInfo, at program exit.
void FreeFontInfo();

// Index of the glyph for the code unit, or -1; a binary search.
int32_t FindGlyph(const TFontInfo& font, char16_t code);

// A glyph's cell in font-picture pixels. Width and height are differences
// of scaled edges, so that neighbouring glyphs tile exactly and measuring
// matches drawing at every scale.
struct TGlyphCell {
  int64_t SourceLeft = 0;
  int64_t SourceTop = 0;
  int64_t Width = 0;
  int64_t Height = 0;
};
TGlyphCell GlyphCell(const TFontGlyph& glyph, int32_t glyphHeight, const TLogicalScale& scale);

// The font at the current back-buffer size.
class TFontMetrics {
 public:
  TFontMetrics(const TFontInfo& font, const TLogicalScale& scale) : font_(font), scale_(scale) {}

  const TFontInfo& Font() const { return font_; }
  const TLogicalScale& Scale() const { return scale_; }

  // Pixel advance of one code unit; 0 without a glyph.
  int64_t CodeWidth(char16_t code) const;
  // Sum of the advances of the code units that have a glyph, clamped to
  // 32 bits.
  int32_t GlyphTextWidth(std::u16string_view text) const;
  // text when it fits maxWidth, else its longest prefix that fits with an
  // ellipsis after it, else the ellipsis alone.
  std::u16string EllipsisText(std::u16string_view text, int32_t maxWidth) const;
  // width := the larger of width and the width of the key's translation
  // (GetString).
  void WidestCaption(int32_t& width, std::u16string_view key) const;

 private:
  const TFontInfo& font_;
  TLogicalScale scale_;
};
