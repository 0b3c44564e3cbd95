// The picture loader: on every display entry it turns every picture the
// menus and the running game need into sprites at the back buffer's size
// (the base pictures, two previews per game, two flags per language and the
// running game's device and segment pictures), drawing the progress bar
// after every step. The loading screen loads a new game's pictures through
// the same operations, one segment per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/menus/game_picture_loader.h"
#include "app/resources/picture_fit.h"
#include "app/resources/picture_scaling.h"
#include "app/resources/pixel_buffer.h"
#include "app/resources/sprites.h"
#include "core/zip/zip_archive.h"

class TAppMenuManager;
class TDisplayControl;
class TGameSession;

class TPictureLoader : public TGamePictureLoader {
 public:
  // The layers are filled, the display gives the size and shows the
  // progress; all must outlive the loader.
  TPictureLoader(TDisplayControl& display, TSpriteLayer& menuLayer, TSpriteLayer& backgroundLayer,
                 TSpriteLayer& segmentLayer);
  ~TPictureLoader() override = default;
  TPictureLoader(const TPictureLoader&) = delete;
  TPictureLoader& operator=(const TPictureLoader&) = delete;

  // What the loader asks of the menus; the main window answers from its
  // screens. Unset: the loading screen is never busy and no game runs.
  std::function<bool()> LoadingBusy;
  std::function<TGameSession*()> RunningSession;
  // Not owned; the cursor size, the segment rectangles and the menus' hook
  // after a load go to it. None: they are left out.
  TAppMenuManager* Menus = nullptr;
  // Reads and decodes one picture file: from pack when given, else the
  // selected language's pack when it holds the file, else the base pack.
  // Unset: the packs are read (failures are fatal errors). Tests put their
  // own pictures here.
  std::function<void(TZipArchive* pack, std::u16string_view name, TPixelBuffer& picture)>
      ReadPictureFile;

  // The display control's OnLoadPictures handler.
  void LoadAllPictures();
  // The progress steps of LoadAllPictures: a step per language, the base
  // pictures and a step per game unless the loading screen is busy, and a
  // step per segment while a game runs.
  int32_t CountPicturesToLoad() const;
  void LoadGamePreviews();
  void LoadLanguageFlags();
  // The running game's pictures, each segment followed by a progress step.
  void LoadSelectedGame();

  // --- TGamePictureLoader
  void BeginGamePictures() override;
  void LoadSegmentPicture(int32_t index) override;
  void EndGamePictures() override;

  // A menu picture scaled by the logical scale; a masked picture without
  // masked scaling keeps its own size. Pack none: the language pack when it
  // holds the file, else the base pack.
  void LoadSpritePicture(TZipArchive* pack, std::u16string_view name, int32_t width, int32_t height,
                         bool masked, bool allowMaskedScaling, uint32_t colour, int32_t& slot);
  // A font picture at a size already in pixels, black as its colour key.
  void LoadFontPicture(std::u16string_view name, int32_t width, int32_t height, int32_t& slot);
  // An opaque device picture of the running game at a size in pixels.
  void LoadBackgroundPicture(std::u16string_view name, int32_t width, int32_t height,
                             int32_t& slot);

  // The cursor picture's size for a cursor scaled to scaledCursor pixels
  // (ScaleLogicalX(32)): the largest of 24, 32, 48, 64 and 96 not above it.
  static int32_t CursorSize(int32_t scaledCursor);
  // Where the running game's device picture lies in the back buffer.
  TPictureFit SessionPictureFit(const TGameSession& session) const;

  // The segment being loaded, relative to the fitted device picture.
  TSegmentRect CurrentSegmentRect;
  // The device picture at its size on screen while a game's segments load,
  // so that they can be smoothed against it; empty otherwise.
  TPixelBuffer KeptBackground;
  // Progress steps done in the current load.
  int32_t LoadCount = 0;

 private:
  void ReadPicture(TZipArchive* pack, std::u16string_view name, TPixelBuffer& picture) const;
  // Scales the picture into a new sprite of the layer and stores its index
  // in slot; nothing reaches the layer when scaling fails, which is fatal
  // error 3 naming the picture's file.
  void AddScaledSprite(TSpriteLayer& layer, std::u16string_view name, const TPixelBuffer& picture,
                       int32_t width, int32_t height, const TScaleOptions& options, uint32_t colour,
                       int32_t& slot) const;
  void ProgressStep();
  bool Busy() const;
  TGameSession* Session() const;
  TScaleOptions Options(bool masked, bool allowMaskedScaling) const;

  TDisplayControl& display_;
  TSpriteLayer& menuLayer_;
  TSpriteLayer& backgroundLayer_;
  TSpriteLayer& segmentLayer_;
};
