// Everything the lower parts ask of the game, filled in at start-up: the
// flow's hooks (flow/GameHooks.h) and the attach sound and analytics report
// the board's events lead to. Once per process; later calls do nothing.
#pragma once

void InstallGameHooks();
