// Winning: closing the rope on the first circle, the victory spin, and the
// live-board search that tries every wrapping order depth first (key S's
// before the solver, kept as the reference the solver is tested against).
#include "board/BoardHooks.h"
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

using Geometry::Circle;
using Geometry::Line;
using Geometry::Point;

bool Pointer::AllCirclesAreUsed() const {
  for (Circle* c : AllCircles)
    if (!c->IsUsed && !c->IsFirstCircle) return false;
  return true;
}

void Pointer::TryToWin(Circle* firstCircle) {
  if (GameWon || !firstCircle || !CurrentCircle) return;
  NextCircle = firstCircle;
  firstCircle->PreviousCircle = CurrentCircle;
  const Line& l = firstCircle->IsClockwise == CurrentCircle->IsClockwise ? firstCircle->ChosenOuterTangent
                                                                         : firstCircle->ChosenInnerTangent;
  // Blocked: the rope stays open (the links above remain) and a later frame may try again.
  if (ImaginaryCollisions(l, firstCircle)) return;
  CurrentRope()->SetLine(l);
  CurrentRope()->SetPositionsOnAttach();
  firstCircle->IsUsed = true;
  Win(false);
}

void Pointer::Win(bool naturally) {
  _firstCircle->Highlight(true);
  if (naturally) AttachRope(true);
  GameWon = true;
  GameWinEvent.Raise();
  BoardHooks::Get().Won.Raise();
}

void Pointer::WinnerRotations() {
  float dt = engine::Time::DeltaTime();
  for (Circle* c : AllCircles) c->SetRotation({0, 0, (c->IsClockwise ? -1.f : 1.f) * 200.f * dt / c->Radius()});
}

bool Pointer::LiveBoardSearch() {
  if (!_firstCircle) return false;
  SearchBlockedCloses = 0;
  SearchNodes = 0;
  SearchGaveUp = false;
  return FindLinesFirstCircle(_firstCircle, true, false);
}

bool Pointer::FindLinesFirstCircle(Circle* current, bool isClockwise, bool /*firsttime*/) {
  if (SearchGaveUp || (SearchNodeBudget > 0 && SearchNodes >= SearchNodeBudget)) {
    SearchGaveUp = true;
    current->IsUsed = false;
    return false;
  }
  ++SearchNodes;
  RefreshInnerOuterTangents(current, isClockwise);
  // Linking would also refresh the tangents round c, but the search below c
  // refreshes them again before reading any, and unlinking refreshes them
  // round current: the first refresh is never seen, so it is not made.
  auto link = [&](Circle* c, bool attachedTan) {
    current->NextCircle = c;
    c->PreviousCircle = current;
    AttachRope(false, attachedTan, isClockwise, current, c);
    c->SetAttachedDegree(current->Rope->P2());
  };
  auto unlink = [&](Circle* c) {
    if (c != _firstCircle) {
      c->NextCircle = nullptr;
      c->IsUsed = false;
    }
    RefreshInnerOuterTangents(current, isClockwise);
    current->NextCircle = nullptr;
    c->PreviousCircle = nullptr;
  };
  for (Circle* c : AllCircles) {
    if (c->IsSibling(current) || c == current) continue;
    if (c == _firstCircle && AllCirclesAreUsed()) {
      // The closing move refreshes the tangents round current itself and only
      // reads them, so neither a refresh before it nor one after a blocked close
      // changes anything (unless the level is already won and it does nothing).
      if (GameWon) RefreshInnerOuterTangents(current, isClockwise);
      if (TryToWin(_firstCircle, current, isClockwise)) return true;
      c->PreviousCircle = nullptr;
    }
    if (c->IsUsed || c == _firstCircle) continue;
    if (!ImaginaryCollisions(c->ChosenOuterTangent, c, current)) {
      link(c, isClockwise);
      if (FindLines(c, isClockwise)) {
        current->RefreshRopeOnAttach(current->Rope->P2());
        return true;
      }
      unlink(c);
    }
    if (!ImaginaryCollisions(c->ChosenInnerTangent, c, current)) {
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

bool Pointer::FindLines(Circle* current, bool isClockwise) {
  current->IsUsed = true;
  if (current == _firstCircle) return isClockwise;
  return FindLinesFirstCircle(current, isClockwise, false);
}

void Pointer::RefreshInnerOuterTangents(Circle* current, bool isClockwise) {
  if (current != _firstCircle && current->PreviousCircle)
    current->RefreshAndChooseIOTangents(*current->PreviousCircle, isClockwise);
  for (Circle* c : AllCircles)
    if (c != current && !c->IsUsed) c->RefreshAndChooseIOTangents(*current, isClockwise);
  // The first peg's own winding (clockwise unless key S's solver reversed it).
  _firstCircle->SetFirstCircleAttachedDegree(AllCirclesAreUsed() ? isClockwise : !isClockwise, _firstCircle->IsClockwise);
}

void Pointer::AttachRope(bool gameWon, bool attachedTan, bool isClockwise, Circle* current, Circle* next) {
  if (!gameWon) {
    Point& p = attachedTan ? next->T1 : next->T2;
    if (p.IsNaN()) p.SetPoint(_ropePoint);
    next->ChooseTangent(attachedTan);
  }
  const Line& tangent = attachedTan == isClockwise ? next->ChosenOuterTangent : next->ChosenInnerTangent;
  current->RefreshRopeOnAttachWithoutRender(*tangent.P2, isClockwise);
}

bool Pointer::TryToWin(Circle* firstCircle, Circle* current, bool isClockwise) {
  if (GameWon) return true;
  RefreshInnerOuterTangents(current, isClockwise);
  firstCircle->PreviousCircle = current;
  current->NextCircle = firstCircle;

  // The chain tried, for whoever debugs the search; every try logs one, so only on request.
  if (LogSearchChains) {
    engine::Log::Debug(firstCircle->Owner()->Name());
    Circle* c = firstCircle->NextCircle;
    for (size_t guard = 0; c && !c->IsFirstCircle && guard <= AllCircles.size(); ++guard, c = c->NextCircle)
      engine::Log::Debug(c->Owner()->Name());
    if (current->PreviousCircle && current->PreviousCircle->PreviousCircle)
      engine::Log::Debug(current->PreviousCircle->PreviousCircle->Owner()->Name());
  }

  // Arriving in the first peg's winding: the outer tangent keeps the current one, the inner reverses it.
  const Line& l = isClockwise == firstCircle->IsClockwise ? firstCircle->ChosenOuterTangent : firstCircle->ChosenInnerTangent;
  if (ImaginaryCollisions(l, firstCircle, current)) {
    // One line per search says it happened; a large board blocks thousands of tries.
    if (++SearchBlockedCloses == 1 || LogSearchChains) engine::Log::Error("Could not win");
    return false;
  }
  AttachRope(true, true, isClockwise, current, firstCircle);
  Point end = *l.P2;
  current->RefreshRopeOnAttach(end, isClockwise);
  firstCircle->SetAttachedDegree(current->Rope->P2());
  RefreshInnerOuterTangents(firstCircle, isClockwise);
  firstCircle->IsUsed = true;
  Win(false);
  return true;
}
