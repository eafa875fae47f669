// The grab area on the free end of a rope piece, with its reminder hand.
#pragma once
#include "engine/Component.h"

class Rope;

class RopeEnd : public engine::Component {
 public:
  void Init(Rope* rope);
  void DisplayHand();
  void HideHand();
  Rope* GetRope() const { return _rope; }

 private:
  Rope* _rope = nullptr;
};
