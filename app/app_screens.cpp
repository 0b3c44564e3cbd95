// The program's screens by id.
#include "app/app_screens.h"

#include "app/menus/advanced_settings_screen.h"
#include "app/menus/controls_settings_screen.h"
#include "app/menus/credits_screen.h"
#include "app/menus/exit_screen.h"
#include "app/menus/game_grid_screen.h"
#include "app/menus/game_information_screen.h"
#include "app/menus/game_list_screen.h"
#include "app/menus/graphics_settings_screen.h"
#include "app/menus/instructions_screen.h"
#include "app/menus/language_screen.h"
#include "app/menus/loading_screen.h"
#include "app/menus/play_screen.h"
#include "app/menus/sound_settings_screen.h"
#include "app/menus/title_screen.h"

// Turns a screen id into a newly made screen and lets callers outside the menus look into two
// screens that the manager holds. The main window passes AppScreenFactory to the menu manager,
// which then makes screens through MakeAppScreen without knowing their classes. The two query
// functions go the other way: they fetch a screen from the manager by id and check its real class
// before they read it.
std::unique_ptr<TMenuScreen> MakeAppScreen(TAppMenuManager& manager, TScreenId id,
                                           TGamePictureLoader* loader) {
  switch (id) {
    case TScreenId::Title:
      return std::make_unique<TTitleScreen>(manager);
    case TScreenId::Language:
      return std::make_unique<TLanguageScreen>(manager);
    case TScreenId::GameGrid:
      return std::make_unique<TGameGridScreen>(manager);
    case TScreenId::GameList:
      return std::make_unique<TGameListScreen>(manager);
    case TScreenId::Loading:
      return std::make_unique<TLoadingScreen>(manager, loader);
    case TScreenId::Play:
      return std::make_unique<TPlayScreen>(manager);
    case TScreenId::GameInformation:
      return std::make_unique<TGameInfoScreen>(manager);
    case TScreenId::Instructions:
      return std::make_unique<TInstructionsScreen>(manager);
    case TScreenId::Exit:
      return std::make_unique<TExitScreen>(manager);
    case TScreenId::Credits:
      return std::make_unique<TCreditsScreen>(manager);
    case TScreenId::GraphicsSettings:
      return std::make_unique<TGraphicsSettingsScreen>(manager);
    case TScreenId::SoundSettings:
      return std::make_unique<TSoundSettingsScreen>(manager);
    case TScreenId::ControlsSettings:
      return std::make_unique<TControlsSettingsScreen>(manager);
    case TScreenId::AdvancedSettings:
      return std::make_unique<TAdvancedSettingsScreen>(manager);
    // An id without a case gives a null pointer, not an exception, so a new screen needs its own
    // case here.
    default:
      return nullptr;
  }
}

TAppMenuManager::TScreenFactory AppScreenFactory(TGamePictureLoader* loader) {
  // The lambda copies the pointer, not the loader, so the loader must live as long as a loading
  // screen can be made or used.
  return [loader](TAppMenuManager& manager, TScreenId id) {
    return MakeAppScreen(manager, id, loader);
  };
}

bool LoadingScreenBusy(const TAppMenuManager& manager) {
  // The cast gives null both when there is no screen and when a custom factory made another class
  // under this id, so one test covers both.
  const auto* loading = dynamic_cast<const TLoadingScreen*>(manager.Screen(TScreenId::Loading));
  return loading != nullptr && loading->Busy;
}

TGameSession* RunningGameSession(const TAppMenuManager& manager) {
  const auto* play = dynamic_cast<const TPlayScreen*>(manager.Screen(TScreenId::Play));
  // Null can mean that there is no play screen or that the play screen reports no session; callers
  // cannot tell the two apart.
  return play != nullptr ? play->GameSession() : nullptr;
}
