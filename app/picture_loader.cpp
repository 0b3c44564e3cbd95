// The picture loader.
#include "app/picture_loader.h"

#include <array>
#include <cstring>

#include "app/display_control.h"
#include "app/menus/menu_manager.h"
#include "app/resources/base_pictures.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/logical_scale.h"
#include "app/resources/picture_files.h"
#include "app/resources/resource_manager.h"
#include "app/resources/settings.h"
#include "core/lists/int_math.h"
#include "games/game_session.h"

namespace {

constexpr uint32_t kCursorColourKey = 0xFF00FF;
constexpr uint32_t kSegmentColourKey = 0xFFFFFF;
// Previews and flags, in logical units.
constexpr int32_t kTileWidth = 144;
constexpr int32_t kTileHeight = 96;

int32_t Clamp32(int64_t v) {
  return TLogicalScale::Clamp32(v);
}

// Copies row by row through Row, so the two bitmaps need not lay out their rows alike. A row is 4
// bytes a pixel: 144 pixels take 576 bytes. An empty width sets the format and copies nothing.
void CopyBitmap(const TSpriteBitmap& from, TSpriteBitmap& to) {
  SetBitmapFormat(to, from.Width(), from.Height(), from.Format);
  const size_t rowBytes = static_cast<size_t>(from.Width()) * sizeof(uint32_t);
  if (rowBytes == 0) return;
  for (int32_t y = 0; y < from.Height(); ++y) std::memcpy(to.Row(y), from.Row(y), rowBytes);
}

}  // namespace

// Keeps references, so the display and the three layers must outlive the loader.
TPictureLoader::TPictureLoader(TDisplayControl& display, TSpriteLayer& menuLayer,
                               TSpriteLayer& backgroundLayer, TSpriteLayer& segmentLayer)
    : display_(display),
      menuLayer_(menuLayer),
      backgroundLayer_(backgroundLayer),
      segmentLayer_(segmentLayer) {}

// Rounds down to one of the fixed cursor sizes: a scaled 50 gives 48. Anything under 32 gives 24,
// even when that is larger than asked.
int32_t TPictureLoader::CursorSize(int32_t scaledCursor) {
  if (scaledCursor < 32) return 24;
  if (scaledCursor < 48) return 32;
  if (scaledCursor < 64) return 48;
  if (scaledCursor < 96) return 64;
  return 96;
}

// Without a callback the loader counts as not busy, which means a full load.
bool TPictureLoader::Busy() const {
  return LoadingBusy && LoadingBusy();
}

TGameSession* TPictureLoader::Session() const {
  return RunningSession ? RunningSession() : nullptr;
}

// Has to match the ProgressStep calls of LoadAllPictures: one for each language, even without
// flags, one for each game, although it has two previews, and one for each segment. Base pictures
// and previews drop out while busy, as they are not loaded then. With 3 languages and 40 segments
// a busy load counts 43.
int32_t TPictureLoader::CountPicturesToLoad() const {
  int64_t count = Resources ? Resources->LanguageCount() : 0;
  if (!Busy()) count += kBaseSpriteCount + (Resources ? Resources->GameCount() : 0);
  if (const TGameSession* session = Session())
    count += static_cast<int64_t>(session->Description.Segments.size());
  return Clamp32(count);
}

// The percentage is taken before LoadCount goes up, so it tells what was done before this step: of
// 50 steps the first shows 0 and the last 98. A count of 0 shows 100 and avoids the division.
void TPictureLoader::ProgressStep() {
  const int32_t count = CountPicturesToLoad();
  display_.ProgressPercent =
      count > 0 ? static_cast<int32_t>(int64_t{LoadCount} * 100 / count) : 100;
  ++LoadCount;
  display_.DrawProgressBar();
}

TScaleOptions TPictureLoader::Options(bool masked, bool allowMaskedScaling) const {
  TScaleOptions options;
  options.Masked = masked;
  options.AllowMaskedScaling = allowMaskedScaling;
  // High quality is the default while there are no settings.
  options.HighQuality = Settings == nullptr || Settings->HighQualityScaling;
  return options;
}

// A set ReadPictureFile replaces both ways of loading. Otherwise a null pack means a localized
// picture, not an error.
void TPictureLoader::ReadPicture(TZipArchive* pack, std::u16string_view name,
                                 TPixelBuffer& picture) const {
  if (ReadPictureFile) {
    ReadPictureFile(pack, name, picture);
  } else if (pack != nullptr) {
    LoadPicture(*pack, name, picture);
  } else {
    LoadLocalizedPicture(name, picture);
  }
}

void TPictureLoader::AddScaledSprite(TSpriteLayer& layer, std::u16string_view name,
                                     const TPixelBuffer& picture, int32_t width, int32_t height,
                                     const TScaleOptions& options, uint32_t colour,
                                     int32_t& slot) const {
  // Scaling goes to a scratch bitmap before the sprite is added, so a throw there leaves the layer
  // unchanged.
  TSpriteBitmap scratch;
  ScalePicture(picture, width, height, options, scratch, name);
  TSprite& sprite = layer.Sprites.AddSprite();
  CopyBitmap(scratch, *sprite.Bitmap);
  sprite.Transparent = options.Masked;
  sprite.TransparentColor = colour;
  // Written last: if anything above throws, the caller's slot keeps the value it had, -1 in the
  // callers that set it beforehand.
  slot = sprite.Index;
}

// Width and height are logical units and are scaled here; LoadFontPicture and
// LoadBackgroundPicture take back-buffer pixels.
void TPictureLoader::LoadSpritePicture(TZipArchive* pack, std::u16string_view name, int32_t width,
                                       int32_t height, bool masked, bool allowMaskedScaling,
                                       uint32_t colour, int32_t& slot) {
  TPixelBuffer picture;
  ReadPicture(pack, name, picture);
  const TLogicalScale scale(display_.BackBufferWidth(), display_.BackBufferHeight());
  AddScaledSprite(menuLayer_, name, picture, scale.ScaleLogicalX(width),
                  scale.ScaleLogicalY(height), Options(masked, allowMaskedScaling), colour, slot);
}

// The size was already scaled by LoadAllPictures; scaling it here again would make the glyphs the
// wrong size.
void TPictureLoader::LoadFontPicture(std::u16string_view name, int32_t width, int32_t height,
                                     int32_t& slot) {
  TPixelBuffer picture;
  ReadPicture(nullptr, name, picture);
  AddScaledSprite(menuLayer_, name, picture, width, height, Options(true, true), 0, slot);
}

// The picture comes from the running session's archive; without a session the slot is left alone.
void TPictureLoader::LoadBackgroundPicture(std::u16string_view name, int32_t width, int32_t height,
                                           int32_t& slot) {
  TGameSession* session = Session();
  if (session == nullptr) return;
  TPixelBuffer picture;
  ReadPicture(&session->Archive(), name, picture);
  AddScaledSprite(backgroundLayer_, name, picture, width, height, Options(false, false), 0, slot);
}

// Loads the base pictures, previews, flags and the running game's pictures in turn. While busy the
// first two stages are skipped and the menu layer is not cleared, so their sprites and indexes
// stay valid.
void TPictureLoader::LoadAllPictures() {
  LoadCount = 0;
  if (!Busy()) {
    menuLayer_.Sprites.ClearSprites();
    // The cleared layer invalidated every index: none may point at a
    // picture of the last load, whatever fails now.
    ResetBaseSpriteIndexes();
    const TLogicalScale scale(display_.BackBufferWidth(), display_.BackBufferHeight());
    const int32_t cursor = CursorSize(scale.ScaleLogicalX(32));
    // Row 0 is the cursor and rows 1 and 2 are the fonts. Their sizes depend on the back buffer,
    // so they are filled in before the loop reads the table; they hold pixels, where the later
    // rows hold logical units.
    TBaseSpriteEntry& cursorRow = BaseSpriteTable[0];
    cursorRow.FileName = CursorPictureName(cursor);
    cursorRow.DesignWidth = cursor;
    cursorRow.DesignHeight = cursor;
    if (Menus != nullptr) {
      Menus->CursorWidth = cursor;
      Menus->CursorHeight = cursor;
    }
    for (int row = 1; row <= 2; ++row) {
      BaseSpriteTable[static_cast<size_t>(row)].DesignWidth =
          scale.ScaleLogicalX(FontInfo.Header.PictureWidth);
      BaseSpriteTable[static_cast<size_t>(row)].DesignHeight =
          scale.ScaleLogicalY(FontInfo.Header.PictureHeight);
    }
    EndGamePictures();
    for (size_t row = 0; row < BaseSpriteTable.size(); ++row) {
      const TBaseSpriteEntry& entry = BaseSpriteTable[row];
      try {
        if (row == 0) {
          // Shown at its own size: masked, without masked scaling.
          LoadSpritePicture(nullptr, entry.FileName, cursor, cursor, true, false, kCursorColourKey,
                            *entry.SpriteIndex);
        } else if (row <= 2) {
          LoadFontPicture(entry.FileName, entry.DesignWidth, entry.DesignHeight,
                          *entry.SpriteIndex);
        } else {
          LoadSpritePicture(nullptr, entry.FileName, entry.DesignWidth, entry.DesignHeight, false,
                            false, 0, *entry.SpriteIndex);
        }
      } catch (...) {
        // This picture stays without a sprite; the others still load.
      }
      // Outside the try, so that a failed picture also moves the bar on and the steps still match
      // the count.
      ProgressStep();
    }
    LoadGamePreviews();
  }
  LoadLanguageFlags();
  LoadSelectedGame();
  // Comes after all the loading, when the sprite indexes are set.
  if (Menus != nullptr) Menus->NotifyPicturesLoaded();
  display_.ProgressVisible = false;
}

void TPictureLoader::LoadGamePreviews() {
  const int32_t games = Resources ? Resources->GameCount() : 0;
  for (int32_t i = 0; i < games; ++i) {
    TGamePack* pack = Resources->GetGamePack(i);
    // Both indexes are gathered here and stored together, so a failed preview ends as -1 instead
    // of keeping an index from the last load. Each has its own try: losing the first does not stop
    // the second.
    std::array<int32_t, 2> slots = {-1, -1};
    for (size_t j = 0; j < slots.size(); ++j) {
      try {
        LoadSpritePicture(&pack->Archive, pack->PreviewNames[j], kTileWidth, kTileHeight, false,
                          false, 0, slots[j]);
      } catch (...) {
        // A preview that fails leaves its tile empty.
      }
    }
    pack->PreviewSprites = slots;
    ProgressStep();
  }
}

void TPictureLoader::LoadLanguageFlags() {
  const int32_t languages = Resources ? Resources->LanguageCount() : 0;
  for (int32_t i = 0; i < languages; ++i) {
    TLanguagePack* language = Resources->GetLanguage(i);
    // Flags are loaded as a pair: with one file name empty neither is loaded, but the progress
    // step is still made.
    if (!language->FlagFile1.empty() && !language->FlagFile2.empty()) {
      language->FlagSprite1 = -1;
      language->FlagSprite2 = -1;
      LoadSpritePicture(language->Pack, language->FlagFile1, kTileWidth, kTileHeight, false, false,
                        0, language->FlagSprite1);
      LoadSpritePicture(language->Pack, language->FlagFile2, kTileWidth, kTileHeight, false, false,
                        0, language->FlagSprite2);
    }
    ProgressStep();
  }
}

void TPictureLoader::LoadSelectedGame() {
  TGameSession* session = Session();
  if (session == nullptr) return;
  // Must come before the segments: it empties the layers and the rectangle list and prepares the
  // background that segment scaling uses. EndGamePictures frees that background afterwards. The
  // segments go in index order, so that their sprites and rectangles are numbered alike.
  BeginGamePictures();
  const int32_t segments = static_cast<int32_t>(session->Description.Segments.size());
  for (int32_t i = 0; i < segments; ++i) {
    LoadSegmentPicture(i);
    ProgressStep();
  }
  EndGamePictures();
}

// Fits the picture in logical units first and converts the result to the back buffer, through the
// same FitPictureToBuffer that the touch areas use.
TPictureFit TPictureLoader::SessionPictureFit(const TGameSession& session) const {
  const TLogicalScale scale(display_.BackBufferWidth(), display_.BackBufferHeight());
  const TGameArtwork& art = session.Description.Artwork;
  const TPictureFit logical =
      FitPicture(scale.LogicalWidth(), scale.LogicalHeight(), FontInfo.Header.GlyphHeight,
                 art.PictureWidth, art.PictureHeight);
  return FitPictureToBuffer(logical, display_.BackBufferWidth(), display_.BackBufferHeight());
}

void TPictureLoader::BeginGamePictures() {
  backgroundLayer_.Sprites.ClearSprites();
  segmentLayer_.Sprites.ClearSprites();
  if (Menus != nullptr) Menus->SegmentRects.clear();
  EndGamePictures();
  TGameSession* session = Session();
  if (session == nullptr) return;
  const TPictureFit fit = SessionPictureFit(*session);
  const TGameArtwork& art = session->Description.Artwork;
  // Reset because the cleared background layer no longer has the old sprites.
  session->BackgroundSprite = -1;
  session->PressedSprite = -1;
  // One try covers both pictures: if the background fails, the pressed picture is not tried and
  // its index stays -1.
  try {
    LoadBackgroundPicture(art.BackgroundPicture, fit.W, fit.H, session->BackgroundSprite);
    LoadBackgroundPicture(art.PressedPicture, fit.W, fit.H, session->PressedSprite);
  } catch (...) {
    // The device is drawn without the picture that failed.
  }
  TPixelBuffer background;
  ReadPicture(&session->Archive(), art.BackgroundPicture, background);
  TScaleOptions plain;
  plain.HighQuality = Options(false, false).HighQuality;
  // Kept at the device picture's exact drawn size, so that segment rectangles measured from the
  // picture's corner fit it. If scaling fails the buffer is freed, leaving no partial picture for
  // the segments.
  if (!ScaleToSize(background, fit.W, fit.H, plain, KeptBackground))
    FreePixelBuffer(KeptBackground);
}

void TPictureLoader::LoadSegmentPicture(int32_t index) {
  TGameSession* session = Session();
  // An index outside the list adds neither a rectangle nor a sprite.
  if (session == nullptr || index < 0 ||
      static_cast<size_t>(index) >= session->Description.Segments.size()) {
    return;
  }
  TLcdSegmentInfo& segment = session->Description.Segments[static_cast<size_t>(index)];
  segment.SpriteIndex = -1;
  const TGameArtwork& art = session->Description.Artwork;
  const TPictureFit fit = SessionPictureFit(*session);
  // One factor for positions and sizes, so that segments, touch areas and
  // the scaled device picture line up.
  const auto k = [&](int64_t v) { return MulDiv(Clamp32(v), fit.W, art.PictureWidth); };
  // Heights use the width's factor too. With a picture 800 wide drawn at 400, X 100 and offset 20
  // give 60, and a width of 50 gives 25.
  const int32_t x = k(int64_t{segment.X} + art.SegmentOffsetX);
  const int32_t y = k(int64_t{segment.Y} + art.SegmentOffsetY);
  const int32_t w = k(segment.Width);
  const int32_t h = k(segment.Height);
  // Relative to the device picture's corner, like KeptBackground; the rectangle for the menus has
  // the picture's place on the back buffer added.
  CurrentSegmentRect = TSegmentRect{x, y, w, h};
  // The rectangle goes in first: whatever happens to the picture, segment i
  // keeps rectangle i and sprite i.
  if (Menus != nullptr) {
    // With fit.X at 120, x 60 and w 25 the rectangle runs from 180 to 205.
    const int64_t left = int64_t{fit.X} + x;
    const int64_t top = int64_t{fit.Y} + y;
    Menus->SegmentRects.push_back(
        MakeRect(Clamp32(left), Clamp32(top), Clamp32(left + w), Clamp32(top + h)));
  }
  // Tells the catch block whether the failure came before or after the sprite was added. A second
  // sprite for the same segment would shift the numbers of all that follow.
  const int32_t spritesBefore = segmentLayer_.Sprites.Count();
  try {
    TPixelBuffer picture;
    ReadPicture(&session->Archive(), segment.BitmapName, picture);
    TScaleOptions options = Options(true, true);
    options.SegmentRect = CurrentSegmentRect;
    // A pointer to the loader's own buffer, which BeginGamePictures fills and EndGamePictures
    // frees, so segments are loaded between the two.
    options.Background = &KeptBackground;
    AddScaledSprite(segmentLayer_, segment.BitmapName, picture, w, h, options, kSegmentColourKey,
                    segment.SpriteIndex);
  } catch (...) {
    // An empty sprite holds the segment's place; it draws nothing.
    segment.SpriteIndex = -1;
    if (segmentLayer_.Sprites.Count() == spritesBefore) segmentLayer_.Sprites.AddSprite();
  }
}

// Also runs when nothing is kept, since a full load with a game calls it at the start, in
// BeginGamePictures and at the end.
void TPictureLoader::EndGamePictures() {
  FreePixelBuffer(KeptBackground);
}
