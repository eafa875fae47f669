#include "board/WinDetector.h"

#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

using Geometry::Circle;
using Geometry::Line;
using Geometry::Point;

bool WinDetector::AllCirclesAreUsed() const {
  for (Circle* c : _pointer.AllCircles)
    if (!c->IsUsed && !c->IsFirstCircle) return false;
  return true;
}

void WinDetector::TryToWin(Circle* first) {
  Pointer& p = _pointer;
  Circle* current = p.CurrentCircle;
  if (p.GameWon || !first || !current) return;
  p.NextCircle = first;
  first->PreviousCircle = current;
  const Line& l = first->IsClockwise == current->IsClockwise ? first->ChosenOuterTangent : first->ChosenInnerTangent;
  if (p.Obstacles().Blocked(l, first, current)) return;
  p.CurrentRope()->SetLine(l);
  p.CurrentRope()->SetPositionsOnAttach();
  first->IsUsed = true;
  p.Win(false);
}

bool WinDetector::TryToWin(Circle* first, Circle* current, bool clockwise, int& blockedCloses) {
  Pointer& p = _pointer;
  if (p.GameWon) return true;
  p.RefreshInnerOuterTangents(current, clockwise);
  first->PreviousCircle = current;
  current->NextCircle = first;

  // The chain tried, for whoever debugs the search; every try logs one, so only on request.
  if (Pointer::LogSearchChains) LogChain(first, current);

  // Arriving in the first peg's winding: the outer tangent keeps the current one, the inner reverses it.
  const Line& l = clockwise == first->IsClockwise ? first->ChosenOuterTangent : first->ChosenInnerTangent;
  if (p.Obstacles().BlockedOrSolid(l, first, current)) {
    // One line per search says it happened; a large board blocks thousands of tries.
    if (++blockedCloses == 1 || Pointer::LogSearchChains) engine::Log::Error("Could not win");
    return false;
  }
  p.AttachRope(true, true, clockwise, current, first);
  Point end = *l.P2;
  current->RefreshRopeOnAttach(end, clockwise);
  first->SetAttachedDegree(current->Rope->P2());
  p.RefreshInnerOuterTangents(first, clockwise);
  first->IsUsed = true;
  p.Win(false);
  return true;
}

void WinDetector::LogChain(Circle* first, Circle* current) const {
  engine::Log::Debug(first->Owner()->Name());
  Circle* c = first->NextCircle;
  for (size_t guard = 0; c && !c->IsFirstCircle && guard <= _pointer.AllCircles.size(); ++guard, c = c->NextCircle)
    engine::Log::Debug(c->Owner()->Name());
  if (current->PreviousCircle && current->PreviousCircle->PreviousCircle)
    engine::Log::Debug(current->PreviousCircle->PreviousCircle->Owner()->Name());
}
