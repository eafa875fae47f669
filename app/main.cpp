/*
 * Hands control to the browser start under Emscripten, otherwise to RunApp with the command line.
 */
#include "app/App.h"
#include "app/WebMain.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  return RunWebApp();
#else
  return RunApp(argc, argv);
#endif
}
