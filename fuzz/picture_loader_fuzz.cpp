// The picture loader with sizes from outside: the font picture is scaled to
// the size "Font.inf" gives, the device picture is fitted to the sizes the
// game description gives, and every segment picture to its rectangle,
// with the pictures themselves of outside sizes too. The pictures are
// made up here (their decoding has a target of its own); everything else
// is the program's: the description is read from a pack on disk by a game
// session and LoadAllPictures runs on a back buffer of the chosen size.
// Each input runs in a child: the fatal errors of these sizes and of the
// description (3, 8, 11) end that input.
//
// Afterwards the font sprites have exactly the size asked for, and every
// segment keeps its place: sprite i belongs to segment i.
//
// Input: a back-buffer choice, the pictures' width and height (1..64
// each), a flags byte (bit 0 smooth scaling), a 16-bit length and that
// many bytes of "Font.inf", then the game description.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/display_control.h"
#include "app/picture_loader.h"
#include "app/resources/base_pictures.h"
#include "app/resources/bitmap_font.h"
#include "app/resources/logical_scale.h"
#include "app/resources/settings.h"
#include "app/resources/sprites.h"
#include "core/lists/system_encoding.h"
#include "fuzz/fatal_error_child.h"
#include "fuzz/fuzz_files.h"
#include "games/game_session.h"
#include "platform/test_platform.h"

namespace {

constexpr int32_t kBackBuffers[][2] = {{160, 120}, {320, 240}, {200, 100}, {100, 200},
                                       {640, 480}, {176, 144}, {400, 225}, {240, 320}};

// Sizes the scaler would accept but that only make an input slow.
bool SlowToScale(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= 16384 && height <= 16384 && width * height > (int64_t{1} << 21);
}

// Black ink on white, as the segment pictures are drawn.
void MakePicture(TPixelBuffer& picture, int32_t width, int32_t height) {
  if (!InitPixelBuffer(width, height, 32, picture, false)) throw std::runtime_error("no memory");
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = picture.Row(y);
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t v = (x + y) % 3 == 0 ? 0 : 0xFF;
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
      row[4 * x + 3] = 0;
    }
  }
}

struct TInput {
  int32_t BackBufferWidth;
  int32_t BackBufferHeight;
  int32_t PictureWidth;
  int32_t PictureHeight;
  bool Smooth;
  std::string_view Font;
};

void LoadAndCheck(const TInput& in, TZipArchive& archive) {
  ParseFontInfo(reinterpret_cast<const uint8_t*>(in.Font.data()), in.Font.size(), FontInfo);
  Settings = std::make_unique<TSettings>();
  Settings->HighQualityScaling = in.Smooth;
  TGameSession session(archive, nullptr);

  platform::TTestPlatform platform;
  TDisplayControl display(platform);
  display.SetScreenSize(in.BackBufferWidth, in.BackBufferHeight);
  display.ApplyWindowMode(false);
  TSpriteLayer menuLayer;
  TSpriteLayer backgroundLayer;
  TSpriteLayer segmentLayer;
  TPictureLoader loader(display, menuLayer, backgroundLayer, segmentLayer);
  loader.RunningSession = [&session] { return &session; };
  // The font and the game's pictures are made up at the input's size, one
  // pixel more in each direction for every other name; the other base
  // pictures fail, as a damaged one would, and stay without a sprite.
  const std::u16string_view font0 = BaseSpriteTable[1].FileName;
  const std::u16string_view font1 = BaseSpriteTable[2].FileName;
  loader.ReadPictureFile = [&](TZipArchive* pack, std::u16string_view name, TPixelBuffer& picture) {
    if (pack != &session.Archive() && name != font0 && name != font1) throw std::runtime_error("not made");
    const int32_t more = static_cast<int32_t>(name.size() % 2);
    MakePicture(picture, in.PictureWidth + more, in.PictureHeight + more);
  };

  // Skip what would be slow: the sizes the loader will ask for.
  const TLogicalScale scale(display.BackBufferWidth(), display.BackBufferHeight());
  if (SlowToScale(scale.Scale(FontInfo.Header.PictureWidth), scale.Scale(FontInfo.Header.PictureHeight))) return;
  const TPictureFit fit = loader.SessionPictureFit(session);
  const TGameArtwork& art = session.Description.Artwork;
  int64_t segmentPixels = 0;
  for (const TLcdSegmentInfo& segment : session.Description.Segments) {
    const int64_t w = int64_t{segment.Width} * fit.W / art.PictureWidth;
    const int64_t h = int64_t{segment.Height} * fit.W / art.PictureWidth;
    if (SlowToScale(w, h)) return;
    if (w > 0 && h > 0 && w <= 16384 && h <= 16384) segmentPixels += w * h;
  }
  if (segmentPixels > (int64_t{1} << 22)) return;

  loader.LoadAllPictures();

  for (size_t row = 1; row <= 2; ++row) {
    const TSprite* sprite = menuLayer.Sprites.GetSprite(*BaseSpriteTable[row].SpriteIndex);
    if (sprite == nullptr || SpriteWidth(*sprite) != BaseSpriteTable[row].DesignWidth ||
        SpriteHeight(*sprite) != BaseSpriteTable[row].DesignHeight) {
      __builtin_trap();
    }
  }
  const auto& segments = session.Description.Segments;
  if (segmentLayer.Sprites.Count() != static_cast<int32_t>(segments.size())) __builtin_trap();
  for (size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].SpriteIndex != static_cast<int32_t>(i) && segments[i].SpriteIndex != -1) __builtin_trap();
  }
  const TSprite* background = backgroundLayer.Sprites.GetSprite(session.BackgroundSprite);
  if (background == nullptr || SpriteWidth(*background) != fit.W || SpriteHeight(*background) != fit.H) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_files::TInputReader reader(data, size);
  TInput input{};
  const auto& backBuffer = kBackBuffers[reader.U8() % std::size(kBackBuffers)];
  input.BackBufferWidth = backBuffer[0];
  input.BackBufferHeight = backBuffer[1];
  input.PictureWidth = 1 + reader.U8() % 64;
  input.PictureHeight = 1 + reader.U8() % 64;
  input.Smooth = (reader.U8() & 1) != 0;
  input.Font = reader.Bytes(reader.U16());
  fuzz_files::TStoredZip zip;
  zip.Add("GAME.CFG", reader.Rest());
  const std::string packFile = fuzz_files::PrivateFolder() + "/Game.ovk";
  fuzz_files::WriteFile(packFile, zip.Finish());

  fuzz_child::RunInChild({kCannotLoadGraphicFile, kCannotOpenGame, kCannotFindModule}, [&] {
    {
      TZipArchive archive(SystemToUtf16(packFile));
      LoadAndCheck(input, archive);
    }
    Settings.reset();
    FreeFontInfo();
    ResetBaseSpriteIndexes();
  });
  return 0;
}
