/*
 * Holds the process's single hook table, created on first use.
 */
#include "flow/FlowHooks.h"

FlowHooks& FlowHooks::Get() {
  static FlowHooks hooks;
  return hooks;
}
