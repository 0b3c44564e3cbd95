// The play screen: the game session's steps, the device picture and its
// segments, the four buttons and the touch areas.
#include "app/menus/play_screen.h"

#include <array>
#include <utility>

#include "app/display_control.h"
#include "app/menus/menu_manager.h"
#include "app/menus/touch_area.h"
#include "app/platform_game_timer.h"
#include "app/resources/base_pictures.h"
#include "app/resources/language_strings.h"
#include "app/resources/resource_manager.h"
#include "app/resources/screen_drawing.h"
#include "app/resources/settings.h"
#include "core/lists/int_math.h"
#include "core/lists/utf16_string.h"
#include "core/system/time_source.h"
#include "games/game_pack.h"

namespace {

constexpr int32_t kButtonWidth = 128;
constexpr int32_t kButtonHeight = 64;

// The polled shortcuts and the game keys they press.
struct TPolledShortCut {
  // A pointer to member rather than a value: the table stays constant while each poll reads the
  // shortcut configured at that moment.
  platform::TShortCut TSettings::*ShortCut;
  TGameKeys Key;
};
constexpr std::array<TPolledShortCut, 11> kPolledShortCuts = {{
    {&TSettings::GameAShortCut, kKeyGameA},
    {&TSettings::GameBShortCut, kKeyGameB},
    {&TSettings::TimeShortCut, kKeyTime},
    {&TSettings::AlarmShortCut, kKeyAlarm},
    {&TSettings::ResetShortCut, kKeyReset},
    {&TSettings::LeftShortCut, kKeyLeft},
    {&TSettings::RightShortCut, kKeyRight},
    {&TSettings::UpLeftShortCut, kKeyUpLeft},
    {&TSettings::UpRightShortCut, kKeyUpRight},
    {&TSettings::DownLeftShortCut, kKeyDownLeft},
    {&TSettings::DownRightShortCut, kKeyDownRight},
}};

// Busy for the length of one step, even when the step throws.
class TBusyScope {
 public:
  // The flag is set without saving its earlier value, so scopes must not nest: an inner one would
  // clear it too soon. GameTick tests Busy before it opens one.
  explicit TBusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~TBusyScope() { busy_ = false; }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  bool& busy_;
};

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

// ------------------------------------------------------------ environment

TGamePack* TAppPlayEnvironment::GamePack(int32_t index) const {
  return Resources != nullptr ? Resources->GetGamePack(index) : nullptr;
}

std::unique_ptr<TGameTimer> TAppPlayEnvironment::MakeGameTimer() {
  return GameTimers != nullptr ? GameTimers->MakeTimer() : nullptr;
}

const platform::TKeyStateTable* TAppPlayEnvironment::KeyState(const TMenuHost& host) const {
  // A host that is not a TMenuManager, or one whose display is not set yet, has no key table. The
  // callers take nullptr as no key held.
  const auto* manager = dynamic_cast<const TMenuManager*>(&host);
  if (manager == nullptr || manager->Display == nullptr) return nullptr;
  return &manager->Display->Platform().KeyState();
}

const std::vector<TRect>* TAppPlayEnvironment::SegmentRects(const TMenuHost& host) const {
  const auto* manager = dynamic_cast<const TAppMenuManager*>(&host);
  // This points at the manager's own list, not a copy, so it must not be used after the manager is
  // gone.
  return manager != nullptr ? &manager->SegmentRects : nullptr;
}

TAppPlayEnvironment& AppPlayEnvironment() {
  // Built on the first call and shared by every play screen made without an environment of its
  // own.
  static TAppPlayEnvironment environment;
  return environment;
}

TPictureFit FitGamePicture(const TGameSession& session, const TMenuHost& host) {
  const TGameArtwork& artwork = session.Description.Artwork;
  // The fit follows the host's current logical size and font, so comparing a new result with
  // GameArea shows whether the picture has moved since the touch areas were laid out.
  return FitPicture(host.LogicalWidth(), host.LogicalHeight(),
                    host.Metrics().Font().Header.GlyphHeight, artwork.PictureWidth,
                    artwork.PictureHeight);
}

// ------------------------------------------------------------ play screen

TPlayScreen::TPlayScreen(TMenuHost& manager, TPlayEnvironment* environment)
    : TMenuPage(manager),
      BackButton(CreateItem<TBitmapButton>(16, 0, kButtonWidth, kButtonHeight, ButtonBack0Sprite,
                                           ButtonBack1Sprite,
                                           [this](TMenuWidget&) { BackButtonClick(); })),
      GameAButton(CreateItem<TBitmapButton>(176, 0, kButtonWidth, kButtonHeight, ButtonGameA0Sprite,
                                            ButtonGameA1Sprite,
                                            [this](TMenuWidget&) { GameAButtonClick(); })),
      GameBButton(CreateItem<TBitmapButton>(336, 0, kButtonWidth, kButtonHeight, ButtonGameB0Sprite,
                                            ButtonGameB1Sprite,
                                            [this](TMenuWidget&) { GameBButtonClick(); })),
      PauseButton(CreateItem<TBitmapButton>(496, 0, kButtonWidth, kButtonHeight, ButtonPause0Sprite,
                                            ButtonPause1Sprite,
                                            [this](TMenuWidget&) { PauseButtonClick(); })),
      environment_(environment != nullptr ? *environment : AppPlayEnvironment()) {}

TPlayScreen::~TPlayScreen() {
  // The session's timer stops before anything it could reach goes.
  Session.reset();
}

void TPlayScreen::Show() {
  TMenuPage::Show();
  RepaintOnce = true;
  const int32_t gameIndex = Settings != nullptr ? Settings->GameIndex : 0;
  // After a start that found no pack there is no session, so the next Show tries again.
  if (Session && SessionGameIndex == gameIndex && FitGamePicture(*Session, Manager()) == GameArea) {
    return;
  }
  StartNewGame();
}

// The old session and its touch areas go first, then the new session is made. GameArea must be set
// before MakeTouchAreas, which scales every area by it. Paused is not reset here, so a game
// started while paused stays paused.
void TPlayScreen::StartNewGame() {
  const int32_t gameIndex = Settings != nullptr ? Settings->GameIndex : 0;
  Session.reset();
  FreeTouchAreas();
  TGamePack* pack = environment_.GamePack(gameIndex);
  // The selection screens only play a game that exists; without one the
  // screen stays empty but for its buttons.
  if (pack == nullptr) {
    SessionGameIndex = -1;
    return;
  }
  Session = std::make_unique<TGameSession>(pack->Archive, environment_.MakeGameTimer());
  Session->GameTimer().SetOnTimer([this] { GameTimerTick(); });
  // From here the current screen is no longer this one, and GameTick ignores timer ticks until
  // Play is current again.
  Manager().ShowScreen(TScreenId::Loading);
  SetFocus(nullptr);
  GameArea = FitGamePicture(*Session, Manager());
  MakeTouchAreas();
  SessionGameIndex = gameIndex;
  AutoplayKeys = 0;
  // Lets one step through even while paused, so that the new game writes its segment states over
  // those left in States by the previous one.
  StepOnce = true;
}

void TPlayScreen::FreeTouchAreas() {
  // FreeItem destroys the area and takes it out of the item list and the focus; the pointers left
  // in TouchAreas dangle until the clear below.
  for (TTouchArea* area : TouchAreas) FreeItem(*area);
  TouchAreas.clear();
  // The areas that held these keys are gone.
  TouchKeys = 0;
}

// Needs a session and an up-to-date GameArea. The areas are appended after the buttons, so they
// also follow them in the tab order.
void TPlayScreen::MakeTouchAreas() {
  const std::vector<TTouchAreaInfo>& areas = Session->Description.TouchAreas;
  TouchAreas.reserve(areas.size());
  for (const TTouchAreaInfo& info : areas) {
    TouchAreas.push_back(&CreateItem<TTouchArea>(*this, TouchAreaRect(info), info.Id));
  }
}

TRect TPlayScreen::TouchAreaRect(const TTouchAreaInfo& area) const {
  const int32_t pictureWidth = Session ? Session->Description.Artwork.PictureWidth : 0;
  const auto k = [this, pictureWidth](int32_t v) -> int64_t {
    // Both axes use the width ratio, so there is one scale factor. With GameArea.X = 100,
    // GameArea.W = 400 and a picture width of 200, an area at X = 10 with Width = 30 gets left =
    // 120, and its rectangle runs from 118 to 184.
    return MulDiv(GameArea.W, v, pictureWidth);
  };
  const int64_t left = int64_t{GameArea.X} + k(area.X);
  const int64_t top = int64_t{GameArea.Y} + k(area.Y);
  return TRect{TLogicalScale::Clamp32(left - 2), TLogicalScale::Clamp32(top - 2),
               TLogicalScale::Clamp32(left + k(area.Width) + 4),
               TLogicalScale::Clamp32(top + k(area.Height) + 4)};
}

int32_t TPlayScreen::SegmentCount() const {
  return Session ? static_cast<int32_t>(Session->Description.Segments.size()) : 0;
}

void TPlayScreen::SizeStates() {
  const auto count = static_cast<size_t>(SegmentCount());
  // Existing states are kept and added ones start at 0. Both arrays always get the same length,
  // which lets Update index them together; without a session both become empty.
  States.resize(count, 0);
  ShownStates.resize(count, 0);
}

void TPlayScreen::GameTimerTick() {
  GameTick();
}

void TPlayScreen::GameTick() {
  // StepOnce overrides the pause but none of the other conditions. Busy turns away a tick that
  // arrives while a step is still running.
  if (!Session || (Paused && !StepOnce) || Manager().CurrentScreenId() != TScreenId::Play || Busy) {
    return;
  }
  // Cleared before the step, so a step that throws is not let through a second time during a
  // pause.
  StepOnce = false;
  {
    TBusyScope busy(Busy);
    // PollGameKeys only adds bits, so without this reset a released key would stay pressed.
    KeyboardKeys = 0;
    PollGameKeys();
    // Step receives the array's size and address, so States must have its final length by now.
    SizeStates();
    if (Settings != nullptr && Settings->SystemTime) {
      const TLocalTime now = GetLocalTime();
      Session->SetTime(now.Hour, now.Minute);
    }
    if (Settings != nullptr && Settings->GodMode) Session->ClearMisses();
    if (Settings != nullptr && Settings->AutoplayMode) {
      Session->Autoplay(AutoplayKeys);
    } else {
      // Otherwise the automatic player's last keys would stay pressed after the mode is switched
      // off.
      AutoplayKeys = 0;
    }
    Session->Step(KeyboardKeys | AutoplayKeys | TouchKeys | ButtonKeys,
                  static_cast<int32_t>(States.size()), States.data(), LastSound);
  }
  // A click on an on-screen game button counts for one step. While ticks are refused, as during a
  // pause, this line is not reached and the click waits for the next step.
  ButtonKeys = 0;
}

void TPlayScreen::PollGameKeys() {
  if (Settings == nullptr) return;
  const platform::TKeyStateTable* keys = environment_.KeyState(Manager());
  if (keys == nullptr) return;
  for (const TPolledShortCut& polled : kPolledShortCuts) {
    // Keys are added to what is already there. A poll from KeyDown therefore accumulates until the
    // next step clears KeyboardKeys.
    if (keys->IsShortCutDown((*Settings).*polled.ShortCut)) KeyboardKeys |= polled.Key;
  }
}

bool TPlayScreen::IsShortCutDown(platform::TShortCut shortCut) const {
  const platform::TKeyStateTable* keys = environment_.KeyState(Manager());
  return keys != nullptr && keys->IsShortCutDown(shortCut);
}

void TPlayScreen::KeyDown(platform::TKeyCode& key, platform::TShiftState shift) {
  if (key == platform::kKeyEsc) {
    // Neither Esc nor Pause sets key to 0, and neither is passed on to the focused item.
    BackButtonClick();
  } else if (key == platform::kKeyPause) {
    PauseButton.Click();
  } else {
    TMenuPage::KeyDown(key, shift);
  }
  PollGameKeys();
}

void TPlayScreen::Update() {
  TMenuPage::Update();
  SizeStates();
  const std::vector<TRect>* rects = environment_.SegmentRects(Manager());
  for (size_t i = 0; i < States.size(); ++i) {
    if (States[i] == ShownStates[i]) continue;
    // Recorded even when the segment has no rectangle, so that one change is handled once. If
    // States[3] goes from 0 to 1, rectangle 3 is added in this frame and not again until the state
    // changes.
    ShownStates[i] = States[i];
    if (rects != nullptr && i < rects->size()) Manager().AddDirtyRect((*rects)[i]);
  }
  // Show only sets the flag; the whole buffer is invalidated here, in the first Update after it.
  if (RepaintOnce) {
    RepaintOnce = false;
    Manager().InvalidateAll();
  }
}

void TPlayScreen::DisplayEnter() {
  TMenuPage::DisplayEnter();
  // Away from this screen the areas are left alone: Show starts the game
  // anew when the picture no longer fits the same way.
  if (!Session || Manager().CurrentScreenId() != TScreenId::Play) return;
  const TPictureFit fit = FitGamePicture(*Session, Manager());
  // With an unchanged fit the areas survive, and so do the keys held on them; rebuilding them
  // would reset TouchKeys.
  if (fit == GameArea) return;
  FreeTouchAreas();
  GameArea = fit;
  MakeTouchAreas();
}

void TPlayScreen::Paint(TScreenPainter& painter) {
  const TMenuHost& host = Manager();
  const int32_t lw = host.LogicalWidth();
  // Four buttons with equal gaps and 16 at both outer edges.
  const int32_t gap = (lw - 544) / 3;
  GameAButton.SetLeft(gap + 144);
  GameBButton.SetLeft(lw - 272 - gap);
  PauseButton.SetLeft(lw - 144);

  // Later drawing covers earlier: background, lit segments, items, then the paused sprite and the
  // mode caption.
  painter.ClearBackBuffer(0);
  if (Session) {
    // The fit is computed afresh in logical units and then converted for the back buffer, whereas
    // the touch areas keep to GameArea.
    const TPictureFit fit = FitPictureToBuffer(
        FitGamePicture(*Session, host), painter.BackBufferWidth(), painter.BackBufferHeight());
    painter.DrawBackgroundSpriteAt(fit.X, fit.Y, Session->BackgroundSprite);
  }
  SizeStates();
  // Segment i is sprite i of the segment layer; a segment the loader has
  // no rectangle for is not drawn.
  if (const std::vector<TRect>* rects = environment_.SegmentRects(host)) {
    for (size_t i = 0; i < States.size() && i < rects->size(); ++i) {
      if (States[i] != 0) {
        painter.DrawSegmentSpriteAt((*rects)[i].Left, (*rects)[i].Top, static_cast<int32_t>(i));
      }
    }
  }
  PaintItems(painter);
  // Has to follow PaintItems, or the normal pause button would cover it.
  if (Paused) painter.DrawScreenSprite(PauseButton.Left(), 0, ButtonPausedSprite);
  if (Settings != nullptr && (Settings->GodMode || Settings->AutoplayMode)) {
    painter.DrawFontTextCentred(host.ScaleLogicalY(50),
                                ModeCaption(Settings->GodMode, Settings->AutoplayMode), true);
  }
}

std::u16string TPlayScreen::PlayCaptionText(std::u16string_view key) {
  std::u16string text = TrimSpaces(GetString(key));
  // An empty text has no last character, and size() - 1 would wrap round to a huge index.
  if (text.empty()) return text;
  // The last character, both halves of a surrogate pair.
  size_t cut = text.size() - 1;
  // In a text of five units ending in a pair, cut moves from 4 to 3 and both halves go; removing
  // just the low half would leave invalid UTF-16.
  if (cut > 0 && IsLowSurrogate(text[cut]) && IsHighSurrogate(text[cut - 1])) --cut;
  text.erase(cut);
  return text;
}

std::u16string TPlayScreen::ModeCaption(bool godMode, bool autoplayMode) {
  std::u16string text;
  if (godMode) text = PlayCaptionText(u"SGodMode");
  if (autoplayMode) {
    // The blanks separate two captions, so they are left out when the first one is off or came
    // back empty.
    if (!text.empty()) text += u"   ";
    text += PlayCaptionText(u"SAutomaticMode");
  }
  return text;
}

void TPlayScreen::BackButtonClick() {
  // The session is kept. Its ticks do nothing while another screen is current, and Show can resume
  // it.
  Manager().ShowMenu();
  Manager().ClickSoundHook();
}

void TPlayScreen::GameAButtonClick() {
  // Assigned, not ORed: of two clicks on Game A and Game B before the next step, the later one
  // wins.
  ButtonKeys = kKeyGameA;
  Manager().ClickSoundHook();
}

void TPlayScreen::GameBButtonClick() {
  ButtonKeys = kKeyGameB;
  Manager().ClickSoundHook();
}

void TPlayScreen::PauseButtonClick() {
  // The session's timer is not stopped; GameTick turns its ticks away while this is set.
  Paused = !Paused;
  Manager().ClickSoundHook();
  // Paint draws only inside dirty rectangles, so the paused sprite could not appear or vanish over
  // the button without this mark, which the next Update turns into a rectangle.
  PauseButton.MarkDirty();
}
