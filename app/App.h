// The program: reads the command line and runs the demonstration board, a
// level in a window, or a headless run. Returns the process exit status.
#pragma once

/// 0 on success, 1 when a file cannot be used or a run fails, 2 on a bad command line.
int RunApp(int argc, char** argv);
