/*
 * Holds one process-wide set of hooks, built empty on first use.
 */
#include "rope_view/ViewHooks.h"

ViewHooks& ViewHooks::Get() {
  static ViewHooks hooks;
  return hooks;
}
