// The browser build's start: the save folder is brought back from the browser's
// storage first, then the game runs one frame per browser animation frame.
#pragma once

/// Starts the game in the page's canvas and returns at once; the browser drives it.
int RunWebApp();
