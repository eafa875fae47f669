/*
 * Holds the one shared hook table, built at the first Get.
 */
#include "hints/HintHooks.h"

HintHooks& HintHooks::Get() {
  static HintHooks hooks;
  return hooks;
}
