// Fills in what the board and the rope's views ask of the game (their hooks)
// from the flow's parts, and subscribes the flow and the views' effects to the
// board's events. Once per process; later calls do nothing. app/ adds sound
// and analytics (app/GameHooks.h).
#pragma once

void InstallFlowHooks();
