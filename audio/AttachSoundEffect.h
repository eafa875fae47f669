// The click played when the rope wraps a peg.
#pragma once

class AttachSoundEffect {
 public:
  static void PlaySound() {}
};
