// The editor's verdict on a board: the level loader's and the checker's
// refusals first (worded for the player, with the piece at fault), then the
// solver's answer, par and difficulty. Safe on a worker thread: it touches no
// scene, no log and no store.
#pragma once
#include "ui/EditorScreen.h"

/// Search nodes the editor's solver may spend on a board's verdict, and again on par and difficulty.
inline constexpr long long kEditorSolverBudget = 400000;

EditorVerdict CheckEditorBoard(const EditorLevel& level, const std::atomic<bool>* cancel = nullptr);
