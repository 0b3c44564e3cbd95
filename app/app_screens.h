// The program's fourteen screens, made by id for the menu manager, and what
// the main window and the picture loader ask of two of them.
#pragma once

#include <memory>

#include "app/menus/menu_manager.h"
#include "app/menus/menu_screen.h"

class TGamePictureLoader;
class TGameSession;

// The screen of one id; the loading screen loads through loader, which must
// outlive it.
std::unique_ptr<TMenuScreen> MakeAppScreen(TAppMenuManager& manager, TScreenId id,
                                           TGamePictureLoader* loader);
// MakeAppScreen with loader, for the menu manager.
TAppMenuManager::TScreenFactory AppScreenFactory(TGamePictureLoader* loader);

// The loading screen's Busy flag; false when the manager has no loading
// screen of the program's.
bool LoadingScreenBusy(const TAppMenuManager& manager);
// The play screen's running game; none without one.
TGameSession* RunningGameSession(const TAppMenuManager& manager);
