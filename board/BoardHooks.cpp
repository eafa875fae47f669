/*
 * Holds the one hooks object, built on the first Get call.
 */
#include "board/BoardHooks.h"

BoardHooks& BoardHooks::Get() {
  static BoardHooks hooks;
  return hooks;
}
