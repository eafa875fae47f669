// Key S: the board described to the solver, solved off the frame loop, and
// the answer played on the board: the pegs wrapped in the order and windings
// found, the rope closed on the first peg, the level won.
#include "board/Circle.h"
#include "board/Pointer.h"
#include "board/Rope.h"
#include "board/SolverJob.h"
#include "board/Wall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

using Geometry::Circle;
using Geometry::Line;

Pointer::Pointer() = default;
Pointer::~Pointer() = default;

Pointer::SearchStatus Pointer::Search() const {
  SearchStatus s = _lastSearch;
  if (_searchJob) {
    s.running = true;
    s.nodes = _searchJob->Progress();
    s.result.clear();
  }
  return s;
}

solver::Board Pointer::DescribeBoard() const {
  solver::Board b;
  for (Circle* c : AllCircles) {
    solver::Peg p;
    p.name = c->Owner() ? c->Owner()->Name() : std::string();
    p.center = {c->Center().X, c->Center().Y};
    p.radius = c->Radius();
    p.first = c == _firstCircle;
    p.solid = c->IsSolid;
    for (Circle* s : c->Siblings)
      for (size_t j = 0; j < AllCircles.size(); ++j)
        if (AllCircles[j] == s) p.siblings.push_back(static_cast<int>(j));
    b.pegs.push_back(std::move(p));
  }
  for (Wall* w : AllWalls) {
    auto at = [](const Geometry::PointRef& q) { return engine::Vec2{q->X, q->Y}; };
    b.walls.push_back({{at(w->UpperLeft()), at(w->UpperRight()), at(w->LowerLeft()), at(w->LowerRight())}});
  }
  return b;
}

void Pointer::CheckSolutions() {
  // A second press while the solver runs does nothing.
  if (_searchJob || !_firstCircle) return;
  solver::Limits limits;
  limits.nodeBudget = KeySNodeBudget;
  limits.analysisBudget = 0;  // key S only needs a winning order
  _lastSearch = {};
  _searchJob = std::make_unique<SolverJob>(DescribeBoard(), limits, SearchOnWorker);
  // Without a worker the answer is ready now, within the frame of the key.
  PollSearch();
}

void Pointer::PollSearch() {
  if (!_searchJob || !_searchJob->Done()) return;
  const solver::Result r = _searchJob->Answer();
  _searchJob.reset();
  _lastSearch.running = false;
  _lastSearch.nodes = r.nodes;
  SearchNodes = r.nodes;
  SearchGaveUp = r.verdict == solver::Verdict::Stopped;
  switch (r.verdict) {
    case solver::Verdict::Won: {
      _lastSearch.result = "won";
      // The player may have won while the solver worked.
      bool won = GameWon || PlaySolution(r.solution);
      engine::Log::Debug(won ? "True" : "False");
      break;
    }
    case solver::Verdict::None:
      _lastSearch.result = "none";
      engine::Log::Debug("False");
      engine::Log::Warning("no solution");
      break;
    case solver::Verdict::Stopped:
      engine::Log::Debug("False");
      engine::Log::Warning("Search stopped after " + std::to_string(r.nodes) + " nodes");
      break;
  }
}

bool Pointer::PlaySolution(const std::vector<solver::Step>& steps) {
  if (GameWon || !_firstCircle || steps.empty()) return false;
  for (const solver::Step& s : steps)
    if (s.peg < 0 || static_cast<size_t>(s.peg) >= AllCircles.size()) return false;
  if (AllCircles[static_cast<size_t>(steps[0].peg)] != _firstCircle) return false;

  // The solver starts from the first peg alone: unwrap what the player wrapped.
  for (Circle* c : AllCircles) {
    if (c != _firstCircle && c->IsUsed) {
      c->IsUsed = false;
      c->Highlight(false);
      if (c->Rope) c->Rope->RemoveMesh();
    }
    c->NextCircle = nullptr;
    c->PreviousCircle = nullptr;
  }
  CurrentCircle = _firstCircle;
  bool isClockwise = steps[0].clockwise;
  if (_firstCircle->IsClockwise != isClockwise) _firstCircle->ChooseTangent(isClockwise);

  // The links the live-board search made on its way to a win, in order. The
  // board's own collision test looks at each line too: it should agree.
  bool agreed = true;
  SearchBlockedCloses = 0;
  Circle* current = _firstCircle;
  std::vector<Circle*> chain{current};
  for (size_t i = 1; i < steps.size(); ++i) {
    Circle* c = AllCircles[static_cast<size_t>(steps[i].peg)];
    bool w = steps[i].clockwise;
    RefreshInnerOuterTangents(current, isClockwise);
    const Line& l = w == isClockwise ? c->ChosenOuterTangent : c->ChosenInnerTangent;
    if (ImaginaryCollisions(l, c, current)) agreed = false;
    current->NextCircle = c;
    c->PreviousCircle = current;
    AttachRope(false, w, isClockwise, current, c);
    c->SetAttachedDegree(current->Rope->P2());
    c->IsUsed = true;
    c->Highlight(true);  // lit as an attach by hand lights it
    current = c;
    isClockwise = w;
    chain.push_back(c);
  }
  if (!TryToWin(_firstCircle, current, isClockwise)) return false;
  // As the search returned from each link: each earlier piece pulled taut.
  for (size_t i = chain.size() - 1; i-- > 0;) chain[i]->RefreshRopeOnAttach(chain[i]->Rope->P2());
  if (!agreed) engine::Log::Warning("The board's collision test blocks a line of the solver's solution");
  return agreed;
}
