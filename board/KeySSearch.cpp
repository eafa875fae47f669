#include "board/KeySSearch.h"

#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "board/SolverJob.h"
#include "board/Wall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

using Geometry::Circle;
using Geometry::Line;

KeySSearch::KeySSearch(Pointer& pointer) : nodeBudget(Pointer::KeySNodeBudget), _pointer(pointer) {}
KeySSearch::~KeySSearch() = default;

KeySSearch::Status KeySSearch::Current() const {
  Status s = _last;
  if (_job) {
    s.running = true;
    s.nodes = _job->Progress();
    s.result.clear();
    s.gaveUp = false;
  }
  return s;
}

solver::Board KeySSearch::DescribeBoard() const {
  const std::vector<Circle*>& circles = _pointer.AllCircles;
  solver::Board b;
  for (Circle* c : circles) {
    solver::Peg p;
    p.name = c->Owner() ? c->Owner()->Name() : std::string();
    p.center = {c->Center().X, c->Center().Y};
    p.radius = c->Radius();
    p.first = c == _pointer.FirstCircle();
    p.solid = c->IsSolid;
    for (Circle* s : c->Siblings)
      for (size_t j = 0; j < circles.size(); ++j)
        if (circles[j] == s) p.siblings.push_back(static_cast<int>(j));
    b.pegs.push_back(std::move(p));
  }
  for (Wall* w : _pointer.AllWalls) {
    auto at = [](const Geometry::PointRef& q) { return engine::Vec2{q->X, q->Y}; };
    b.walls.push_back({{at(w->UpperLeft()), at(w->UpperRight()), at(w->LowerLeft()), at(w->LowerRight())}});
  }
  return b;
}

solver::Limits KeySSearch::SolverLimits(long long nodes) {
  solver::Limits limits;
  limits.nodeBudget = nodes;
  limits.analysisWorkBudget = kAnalysisWork;
  limits.playouts = 0;  // a pass that stops leaves the first order to play; no difficulty wanted
  return limits;
}

const std::vector<solver::Step>& KeySSearch::OrderToPlay(const solver::Result& r) {
  // When the pass stopped early its best order is only some random player's.
  return r.analysed && !r.parSolution.empty() ? r.parSolution : r.solution;
}

void KeySSearch::Start() {
  // A second press while the solver runs does nothing.
  if (_job || !_pointer.FirstCircle()) return;
  _last = {};
  solver::Limits limits = SolverLimits(nodeBudget);
  if (playFirstFound) limits.analysisBudget = 0;  // the first order needs no second pass
  _job = std::make_unique<SolverJob>(DescribeBoard(), limits, Pointer::SearchOnWorker);
  // Without a worker the first slice runs within the frame of the key (every
  // shipped level is answered there), then one a frame.
  Poll();
}

void KeySSearch::Poll() {
  if (!_job) return;
  _job->Slice();
  if (!_job->Done()) return;
  const solver::Result r = _job->Answer();
  _job.reset();
  _last.running = false;
  _last.nodes = r.nodes;
  _last.gaveUp = r.verdict == solver::Verdict::Stopped;
  switch (r.verdict) {
    case solver::Verdict::Won: {
      _last.result = "won";
      // The player may have won while the solver worked. The shortest order,
      // so key S's win is one of three stars, as the hints' is.
      bool won = _pointer.GameWon || PlaySolution(playFirstFound ? r.solution : OrderToPlay(r));
      engine::Log::Debug(won ? "True" : "False");
      break;
    }
    case solver::Verdict::None:
      _last.result = "none";
      engine::Log::Debug("False");
      engine::Log::Warning("no solution");
      break;
    case solver::Verdict::Stopped:
      engine::Log::Debug("False");
      engine::Log::Warning("Search stopped after " + std::to_string(r.nodes) + " nodes");
      break;
  }
}

bool KeySSearch::PlaySolution(const std::vector<solver::Step>& steps) {
  Pointer& p = _pointer;
  Circle* first = p.FirstCircle();
  const std::vector<Circle*>& circles = p.AllCircles;
  if (p.GameWon || !first || steps.empty()) return false;
  for (const solver::Step& s : steps)
    if (s.peg < 0 || static_cast<size_t>(s.peg) >= circles.size()) return false;
  if (circles[static_cast<size_t>(steps[0].peg)] != first) return false;

  // The solver starts from the first peg alone: unwrap what the player wrapped.
  for (Circle* c : circles) {
    if (c != first && c->IsUsed) {
      c->IsUsed = false;
      c->Highlight(false);
      if (c->Rope) c->Rope->RemoveMesh();
    }
    c->NextCircle = nullptr;
    c->PreviousCircle = nullptr;
  }
  p.CurrentCircle = first;
  bool isClockwise = steps[0].clockwise;
  if (first->IsClockwise != isClockwise) first->ChooseTangent(isClockwise);

  // The links the live-board search made on its way to a win, in order. The
  // board's own collision test looks at each line too: it should agree.
  bool agreed = true;
  int blockedCloses = 0;
  Circle* current = first;
  std::vector<Circle*> chain{current};
  for (size_t i = 1; i < steps.size(); ++i) {
    Circle* c = circles[static_cast<size_t>(steps[i].peg)];
    bool w = steps[i].clockwise;
    p.RefreshInnerOuterTangents(current, isClockwise);
    const Line& l = w == isClockwise ? c->ChosenOuterTangent : c->ChosenInnerTangent;
    if (p.Obstacles().BlockedOrSolid(l, c, current)) agreed = false;
    current->NextCircle = c;
    c->PreviousCircle = current;
    p.AttachRope(false, w, isClockwise, current, c);
    c->SetAttachedDegree(current->Rope->P2());
    c->IsUsed = true;
    c->Highlight(true);  // lit as an attach by hand lights it
    current = c;
    isClockwise = w;
    chain.push_back(c);
  }
  if (!p.WinDetection().TryToWin(first, current, isClockwise, blockedCloses)) return false;
  // As the search returned from each link: each earlier piece pulled taut.
  for (size_t i = chain.size() - 1; i-- > 0;) chain[i]->RefreshRopeOnAttach(chain[i]->Rope->P2());
  if (!agreed) engine::Log::Warning("The board's collision test blocks a line of the solver's solution");
  return agreed;
}
