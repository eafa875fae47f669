#include "rope_view/RopeEnd.h"

void RopeEnd::Init(Rope* rope) { _rope = rope; }
void RopeEnd::DisplayHand() {}
void RopeEnd::HideHand() {}
