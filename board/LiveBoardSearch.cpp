#include "board/LiveBoardSearch.h"

#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"

using Geometry::Circle;

bool LiveBoardSearch::Run() {
  if (!_pointer.FirstCircle()) return false;
  _blockedCloses = 0;
  _nodes = 0;
  _gaveUp = false;
  return FindLinesFirstCircle(_pointer.FirstCircle(), true);
}

bool LiveBoardSearch::FindLinesFirstCircle(Circle* current, bool isClockwise) {
  Pointer& p = _pointer;
  Circle* first = p.FirstCircle();
  if (_gaveUp || (_budget > 0 && _nodes >= _budget)) {
    _gaveUp = true;
    current->IsUsed = false;
    return false;
  }
  ++_nodes;
  p.RefreshInnerOuterTangents(current, isClockwise);
  // Linking would also refresh the tangents round c, but the search below c
  // refreshes them again before reading any, and unlinking refreshes them
  // round current: the first refresh is never seen, so it is not made.
  auto link = [&](Circle* c, bool attachedTan) {
    current->NextCircle = c;
    c->PreviousCircle = current;
    p.AttachRope(false, attachedTan, isClockwise, current, c);
    c->SetAttachedDegree(current->Rope->P2());
  };
  auto unlink = [&](Circle* c) {
    if (c != first) {
      c->NextCircle = nullptr;
      c->IsUsed = false;
    }
    p.RefreshInnerOuterTangents(current, isClockwise);
    current->NextCircle = nullptr;
    c->PreviousCircle = nullptr;
  };
  WinDetector& win = p.WinDetection();
  RopeObstacles& obstacles = p.Obstacles();
  for (Circle* c : p.AllCircles) {
    if (c->IsSibling(current) || c == current) continue;
    if (c == first && win.AllCirclesAreUsed()) {
      // The closing move refreshes the tangents round current itself and only
      // reads them, so neither a refresh before it nor one after a blocked close
      // changes anything (unless the level is already won and it does nothing).
      if (p.GameWon) p.RefreshInnerOuterTangents(current, isClockwise);
      if (win.TryToWin(first, current, isClockwise, _blockedCloses)) return true;
      c->PreviousCircle = nullptr;
    }
    if (c->IsUsed || c == first) continue;
    if (!obstacles.BlockedOrSolid(c->ChosenOuterTangent, c, current)) {
      link(c, isClockwise);
      if (FindLines(c, isClockwise)) {
        current->RefreshRopeOnAttach(current->Rope->P2());
        return true;
      }
      unlink(c);
    }
    if (!obstacles.BlockedOrSolid(c->ChosenInnerTangent, c, current)) {
      link(c, !isClockwise);
      if (FindLines(c, !isClockwise)) {
        current->RefreshRopeOnAttach(current->Rope->P2());
        return true;
      }
      unlink(c);
    }
  }
  current->IsUsed = false;
  return false;
}

bool LiveBoardSearch::FindLines(Circle* current, bool isClockwise) {
  current->IsUsed = true;
  if (current == _pointer.FirstCircle()) return isClockwise;
  return FindLinesFirstCircle(current, isClockwise);
}
