// The loading screen's state machine and its progress picture.
#include "app/menus/loading_screen.h"

#include "app/menus/game_picture_loader.h"
#include "app/menus/menu_manager.h"
#include "app/menus/play_screen.h"
#include "app/resources/base_pictures.h"
#include "app/resources/screen_drawing.h"
#include "core/lists/int_math.h"

namespace {

// Loads the pictures of a new game in small steps that are driven by painting. Show resets the
// state, and each Paint draws the captions and the progress picture before it takes at most one
// step. The steps lead from a bare first frame through the segments, one per frame, to the switch
// to the play screen. Both the end of the segment loop and the progress width follow the segment
// count of the play screen's session.
enum : uint8_t {
  kShowFirstFrame = 0,
  kBeginPictures = 1,
  kLoadSegments = 2,
  kEndPictures = 3,
  kDone = 4,
};

}  // namespace

TLoadingScreen::TLoadingScreen(TMenuHost& manager, TGamePictureLoader* loader)
    : TMenuPage(manager), loader_(loader) {}

const TPlayScreen* TLoadingScreen::PlayScreen() const {
  // A play screen set by hand wins. Otherwise a host or a screen of another type makes the cast
  // give null, which SegmentCount turns into 0.
  if (play_ != nullptr) return play_;
  const auto* manager = dynamic_cast<const TAppMenuManager*>(&Manager());
  return manager != nullptr ? dynamic_cast<const TPlayScreen*>(manager->Screen(TScreenId::Play))
                            : nullptr;
}

int32_t TLoadingScreen::SegmentCount() const {
  const TPlayScreen* play = PlayScreen();
  const TGameSession* session = play != nullptr ? play->GameSession() : nullptr;
  return session != nullptr ? static_cast<int32_t>(session->Description.Segments.size()) : 0;
}

int32_t TLoadingScreen::ProgressWidth() const {
  const TMenuHost& host = Manager();
  // With no segments MulDiv gives -1: one pixel short of the first quarter.
  return host.ScaleLogicalX(160) + MulDiv(host.ScaleLogicalX(320), NextSegment, SegmentCount());
}

void TLoadingScreen::Show() {
  Busy = true;
  State = kShowFirstFrame;
  NextSegment = 0;
}

void TLoadingScreen::Update() {
  Manager().InvalidateAll();
}

void TLoadingScreen::Paint(TScreenPainter& painter) {
  const TMenuHost& host = Manager();
  painter.ClearBackBuffer(0);
  PaintItems(painter);
  // The 640 x 480 design centred vertically.
  const int32_t top = (host.LogicalHeight() - 480) / 2;
  painter.DrawScreenSprite(-1, top + 100, CaptionGameLoadingSprite);
  painter.DrawScreenSprite(-1, top + 252, CaptionPleaseWaitSprite);
  const int32_t width = ProgressWidth();
  const int32_t height = host.ScaleLogicalY(32);
  const int32_t left = (painter.BackBufferWidth() - host.ScaleLogicalX(640)) / 2;
  const int32_t progressTop = host.ScaleLogicalY(top + 284);
  // Source and target have the same size, so the picture is uncovered from the left and not
  // stretched. At scale 1 with 2 of 4 segments loaded, 160 + 320 * 2 / 4 = 320 pixels show.
  painter.CopyMenuSpriteRect(TRect{left, progressTop, TLogicalScale::Clamp32(int64_t{left} + width),
                                   TLogicalScale::Clamp32(int64_t{progressTop} + height)},
                             TRect{0, 0, width, height}, ProgressSprite);
  if (!Busy) return;
  switch (State) {
    case kShowFirstFrame:
      // This frame only draws, so the captions reach the window before the first load holds up a
      // frame.
      State = kBeginPictures;
      break;
    // Each step moves on before it loads: a load that throws out of the
    // frame is not tried again on every later frame.
    case kBeginPictures:
      State = kLoadSegments;
      if (loader_ != nullptr) loader_->BeginGamePictures();
      break;
    case kLoadSegments:
      // With 3 segments, three frames load 0, 1 and 2 and a fourth only changes the state.
      if (NextSegment <= SegmentCount() - 1) {
        const int32_t index = NextSegment++;
        if (loader_ != nullptr) loader_->LoadSegmentPicture(index);
      } else {
        State = kEndPictures;
      }
      break;
    case kEndPictures:
      // Set first: the play screen's Show runs inside ShowScreen.
      State = kDone;
      if (loader_ != nullptr) loader_->EndGamePictures();
      // Cleared before the switch, so the play screen's Show already finds the loading over.
      Busy = false;
      Manager().ShowScreen(TScreenId::Play);
      break;
    default:
      break;
  }
}
