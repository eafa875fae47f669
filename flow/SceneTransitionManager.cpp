/*
 * Gives the win call an empty body: calling it changes nothing.
 */
#include "flow/SceneTransitionManager.h"

void SceneTransitionManager::GameWin() {}
