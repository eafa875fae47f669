/*
 * Takes a snapshot of the visible effects by searching the engine's live objects, then turns that
 * plain struct into JSON. Reading and writing are separate steps that share only EffectsState, so
 * the JSON side needs no engine.
 */
#include "app/EffectsState.h"

#include "board/RopeLengthCalculator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "flow/BaseSceneController.h"
#include "flow/GamePrefs.h"
#include "flow/MainCamera.h"
#include "engine/ShortestDecimal.h"
#include "hints/TutorialArrow.h"
#include "hints/TutorialHand.h"
#include "rope_view/BezierRope.h"
#include "rope_view/CircleAura.h"

EffectsState ReadEffectsState(engine::Engine* e) {
  EffectsState s;
  // With no engine passed and none running, the struct's defaults are returned, including
  // shouldSleek = 1.
  if (!e) e = engine::Engine::Current();
  if (!e) return s;
  for (CircleAura* aura : e->FindObjectsOfType<CircleAura>(true)) {
    engine::SceneObject* circle = aura->Owner()->Parent();
    // Adds one entry per pulse, so a circle with three pulses is listed three times; an aura
    // without a parent gets an empty circle name.
    for (float left : aura->PulsesTimeLeft()) s.auraPulses.push_back({circle ? circle->Name() : "", left});
  }
  for (engine::ParticleSystem* ps : e->FindObjectsOfType<engine::ParticleSystem>(true))
    s.particles.push_back({ps->Owner()->Name(), ps->IsPlaying(), ps->ParticleCount()});
  // Cut pieces are told from other ropes by their object's name alone, so renaming that object
  // would make this count 0.
  for (BezierRope* r : e->FindObjectsOfType<BezierRope>())
    if (r->Owner()->Name() == "RopeCutPiece") ++s.cutPieces;
  // Without a main camera, bloom stays false and the vignette 0.
  if (engine::Camera* cam = MainCamera::Instance()) {
    s.bloom = cam->bloom;
    s.vignetteAlpha = cam->vignetteColor.a;
  }
  s.dimAlpha = ScreenEffects::DimAlpha();
  s.shouldSleek = GamePrefs::GetInt(Prefs::ShouldSleek);
  if (auto* meter = e->FindObjectOfType<RopeLengthCalculator>()) s.ropeLengthText = meter->Text();
  for (auto* t : e->FindObjectsOfType<TutorialHand>()) s.tutorials.push_back({"TutorialHand", t->Alpha()});
  // The cast picks out the derived hand, so it is reported under its own name and not its base's.
  for (auto* t : e->FindObjectsOfType<MovingTutorialHand>())
    s.tutorials.push_back({dynamic_cast<NextMovingTutorialHand*>(t) ? "NextMovingTutorialHand" : "MovingTutorialHand",
                           t->Alpha()});
  for (auto* t : e->FindObjectsOfType<TutorialArrow>()) s.tutorials.push_back({"TutorialArrow", t->Alpha()});
  for (auto* t : e->FindObjectsOfType<ArrowTutorialHand>()) s.tutorials.push_back({"ArrowTutorialHand", t->Alpha()});
  return s;
}

// ordered_json keeps insertion order, so the order of the statements here is the order of the keys
// in the output.
nlohmann::ordered_json EffectsToJson(const EffectsState& s) {
  using Json = nlohmann::ordered_json;
  Json pulses = Json::array();
  for (const auto& p : s.auraPulses) pulses.push_back({{"circle", p.circle}, {"timeLeft", ShortestDecimal(p.timeLeft)}});
  Json particles = Json::array();
  for (const auto& p : s.particles)
    particles.push_back({{"emitter", p.name}, {"playing", p.playing}, {"count", p.count}});
  Json doc;
  doc["auraPulses"] = pulses;
  doc["particles"] = particles;
  doc["cutPieces"] = s.cutPieces;
  doc["bloom"] = s.bloom;
  doc["vignetteAlpha"] = ShortestDecimal(s.vignetteAlpha);
  doc["dimAlpha"] = ShortestDecimal(s.dimAlpha);
  doc["ShouldSleek"] = s.shouldSleek;
  doc["ropeLengthText"] = s.ropeLengthText;
  Json tutorials = Json::array();
  for (const auto& t : s.tutorials) tutorials.push_back({{"component", t.component}, {"alpha", ShortestDecimal(t.alpha)}});
  doc["tutorials"] = tutorials;
  return doc;
}
