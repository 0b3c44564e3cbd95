// The program's screens by id, and the two questions the main window asks
// of them.
#include "app/app_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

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
#include "app/resources/resource_manager.h"
#include "games/game_session.h"
#include "tests/app/content_tree.h"

namespace {

// The tree is declared before the manager and so outlives it: the screens are destroyed first,
// then the tree frees the globals they were built over. The resources are opened before the window
// objects because CreateWindowObjects dereferences Resources.
TEST(AppScreensTest, MakesEachScreenForItsIdAndAnswersForTheLoadingAndPlayScreens) {
  const TContentTree tree;
  tree.OpenResources();
  tree.CreateWindowObjects();
  TAppMenuManager manager(AppScreenFactory(nullptr));
  // Indexed by screen id, so the entries stand in the order of TScreenId. A new screen needs its
  // entry at the same position: an array left short would end in null pointers, which the loop
  // below dereferences.
  const std::type_info* expected[kScreenCount] = {
      &typeid(TTitleScreen),
      &typeid(TLanguageScreen),
      &typeid(TGameGridScreen),
      &typeid(TGameListScreen),
      &typeid(TLoadingScreen),
      &typeid(TPlayScreen),
      &typeid(TGameInfoScreen),
      &typeid(TInstructionsScreen),
      &typeid(TExitScreen),
      &typeid(TCreditsScreen),
      &typeid(TGraphicsSettingsScreen),
      &typeid(TSoundSettingsScreen),
      &typeid(TControlsSettingsScreen),
      &typeid(TAdvancedSettingsScreen),
  };
  for (int id = 0; id < kScreenCount; ++id) {
    const TMenuScreen* screen = manager.Screen(static_cast<TScreenId>(id));
    // An assertion that ends the test, because typeid of a dereferenced null pointer throws
    // std::bad_typeid.
    ASSERT_NE(screen, nullptr) << id;
    // typeid on the object gives its dynamic type, so a class derived from the expected one fails
    // as well.
    EXPECT_EQ(typeid(*screen), *expected[id]) << id;
  }
  EXPECT_EQ(manager.Screens().size(), static_cast<size_t>(kScreenCount));

  auto& loading = dynamic_cast<TLoadingScreen&>(*manager.Screen(TScreenId::Loading));
  EXPECT_FALSE(LoadingScreenBusy(manager));
  loading.Busy = true;
  EXPECT_TRUE(LoadingScreenBusy(manager));

  auto& play = dynamic_cast<TPlayScreen&>(*manager.Screen(TScreenId::Play));
  EXPECT_EQ(RunningGameSession(manager), nullptr);
  // A session needs the archive of a real game pack, which is why the tree is made with its games
  // linked.
  play.Session = std::make_unique<TGameSession>(Resources->GetGamePack(0)->Archive, nullptr);
  EXPECT_EQ(RunningGameSession(manager), play.Session.get());

  // Without the program's screens there is nothing to ask.
  const TAppMenuManager empty(TAppMenuManager::TScreenFactory{});
  EXPECT_FALSE(LoadingScreenBusy(empty));
  EXPECT_EQ(RunningGameSession(empty), nullptr);
}

}  // namespace
