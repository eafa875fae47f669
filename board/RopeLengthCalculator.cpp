/*
 * Keeps a running rope length and writes it to a text widget. The frame update follows the current
 * pointer instance; that pointer's attach, detach and win events move whole pieces in and out of
 * the total, while the piece still being pulled is read from the rope. The last circle seen links
 * both paths: when it differs from the pointer's, the total is recounted along the chain.
 */
#include "board/RopeLengthCalculator.h"

#include <cmath>
#include <cstdlib>

#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"

namespace {
float RopeOf(const Geometry::Circle* c) { return c && c->Rope ? c->Rope->Length() : 0; }
}  // namespace

// Rounds to whole hundredths before splitting, so -1.05 becomes -105 and prints with its padded
// zero, while -0.001 becomes 0 and prints without a minus. NaN and infinity print as 0.00.
std::string RopeLengthCalculator::FormatMeters(float value) {
  if (!std::isfinite(value)) value = 0;
  long long cents = std::llround(static_cast<double>(value) * 100.0);
  bool negative = cents < 0;
  cents = std::llabs(cents);
  std::string frac = std::to_string(cents % 100);
  if (frac.size() < 2) frac = "0" + frac;
  return (negative ? "-" : "") + std::to_string(cents / 100) + "." + frac;
}

std::string RopeLengthCalculator::MeterText(float value) { return "Rope Length : <b>" + FormatMeters(value) + "m</b> "; }

void RopeLengthCalculator::OnCreate() {
  TotalRopeLength = 0;
  CurrentRopeLength = 0;
  _calculateRopeLength = true;
  _textCo = UiTextGo ? UiTextGo->GetComponent<engine::UIText>() : nullptr;
  _text = MeterText(0);
}

void RopeLengthCalculator::OnDestroy() { Unfollow(); }

void RopeLengthCalculator::Unfollow() {
  if (Pointer* p = _pointer.get()) {
    p->GameWinEvent.Remove(_winId);
    p->PostAttachEvent.Remove(_attachId);
    p->PreDetachEvent.Remove(_detachId);
  }
  _pointer = nullptr;
  _winId = _attachId = _detachId = -1;
}

void RopeLengthCalculator::Follow(Pointer* pointer) {
  Unfollow();
  _pointer = pointer;
  TotalRopeLength = CurrentRopeLength = 0;
  _calculateRopeLength = true;
  _sample = _shown = 0;
  _interval = kSampleSeconds;
  _seenCurrent = pointer ? pointer->CurrentCircle : nullptr;
  if (!pointer) return;
  engine::Ref<RopeLengthCalculator> self(this);
  _winId = pointer->GameWinEvent.Add([self] {
    if (self) self->OnWin();
  });
  _attachId = pointer->PostAttachEvent.Add([self] {
    if (self) self->OnPostAttach();
  });
  _detachId = pointer->PreDetachEvent.Add([self] {
    if (self) self->OnPreDetach();
  });
}

float RopeLengthCalculator::WonLength(const Pointer& pointer) {
  Rope* rope = pointer.CurrentRope();
  return ChainTotal(pointer, true) + (rope ? rope->Length() : 0);
}

void RopeLengthCalculator::OnWin() {
  // The last piece is taut on the first circle now. A win that set the rope
  // without attaching piece by piece (the solution key) is counted from the rope itself.
  if (Pointer* p = _pointer.get()) {
    TotalRopeLength = ChainTotal(*p, true);
    if (Rope* rope = p->CurrentRope()) CurrentRopeLength = rope->Length();
    _seenCurrent = p->CurrentCircle;
  }
  _calculateRopeLength = false;
}

void RopeLengthCalculator::OnPostAttach() {
  Pointer* p = _pointer.get();
  Geometry::Circle* current = p ? p->CurrentCircle : nullptr;
  // A refused attach (or the closing one) leaves the current circle as it was: nothing new is taut.
  if (!current || current == _seenCurrent.get()) return;
  // A piece belongs to the circle it leaves, so the finished one hangs on the previous circle. The
  // current length restarts at 0 so that piece is not counted twice.
  TotalRopeLength += RopeOf(current->PreviousCircle);
  CurrentRopeLength = 0;
  _seenCurrent = current;
}

void RopeLengthCalculator::OnPreDetach() {
  Pointer* p = _pointer.get();
  Geometry::Circle* current = p ? p->CurrentCircle : nullptr;
  if (!current || !current->PreviousCircle) return;
  TotalRopeLength -= RopeOf(current->PreviousCircle);
  // Moving the marker back with the total spares the next update a recount.
  _seenCurrent = current->PreviousCircle;
}

float RopeLengthCalculator::ChainTotal(const Pointer& pointer, bool closed) {
  float total = 0;
  const Geometry::Circle* first = pointer.FirstCircle();
  const Geometry::Circle* c = first;
  // With pieces of 2 and 3 before the current circle, an open chain gives 5. A closed walk passes
  // over the current circle's piece, which callers add themselves, and ends back at the first
  // circle; the guard bounds a chain that never returns there.
  for (int guard = 0; c && guard < 4096; ++guard) {
    if (c == pointer.CurrentCircle) {
      if (!closed) break;
    } else {
      total += RopeOf(c);
    }
    c = c->NextCircle;
    if (c == first) break;
  }
  return total;
}

void RopeLengthCalculator::OnUpdate() {
  Pointer* p = Pointer::Instance.get();
  if (p != _pointer.get()) Follow(p);
  if (p && _calculateRopeLength) {
    // The rope moved without telling (the reel-in): count it again from the chain.
    if (p->CurrentCircle != _seenCurrent.get()) {
      TotalRopeLength = ChainTotal(*p, false);
      _seenCurrent = p->CurrentCircle;
    }
    if (Rope* rope = p->CurrentRope()) CurrentRopeLength = rope->Length();
  }
  float dt = engine::Time::DeltaTime();
  float live = TotalRopeLength + CurrentRopeLength;
  if (_interval < 0) {
    _interval = kSampleSeconds;
    _sample = live;
  }
  _interval -= dt;
  // A sample of 10, a live length of 12 and a 0.02 s frame show 10.04, so the number mostly jumps
  // when a new sample is taken. Sampling continues after the win, so the display still reaches the
  // frozen length.
  _shown = _sample + (live - _sample) * engine::Clamp01(dt);
  _text = MeterText(_shown);
  if (_textCo) _textCo->text = "Rope Length : " + FormatMeters(_shown) + "m";
}
