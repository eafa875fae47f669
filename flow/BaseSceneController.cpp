#include "flow/BaseSceneController.h"

int BaseSceneController::CurrentLevelIndex() { return Instance ? -1 : -1; }
