#include "ui/ModalPanelsBuilder.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/AsyncWaitCanvasController.h"
#include "ui/InterfaceStyle.h"
#include "ui/OfferPanel.h"
#include "ui/WidgetBuilder.h"
#include "services/AdManager.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

using namespace InterfaceStyle;

// The board's palette: a navy card with a slate edge, cream text, coral for the offer to
// press with navy ink on it (cream on coral is too faint to read).
const Color kCardEdge = kSlate;
const Color kGhost{0.20f, 0.224f, 0.357f, 1};
const Color kNavyInk{0.10f, 0.11f, 0.19f, 1};

// A rounded button with a centred label; the image takes the touch.
SceneObject* Button(WidgetBuilder& b, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size, Color fill,
                    const std::string& label, Color ink, float textSize = 52) {
  // The label box is as large as the button, so the text is centred on it and a long label has the
  // full width to use.
  SceneObject* o = b.Box(name, parent, at, size);
  b.Shape(o, engine::ShapeKind::RoundedRectangle, fill, 0.5f);
  o->AddComponent<engine::UIButton>();
  b.Label("Label", o, {0, 0}, size, label, textSize, ink);
  return o;
}

// The card every panel sits on: a slate edge around the navy face.
SceneObject* Card(WidgetBuilder& b, SceneObject* panel, Vec2 size) {
  // Eight units larger than the face in both directions, which leaves a rim of 4 on each side. The
  // edge has to come first so that the face covers its middle. Callers get the face back and place
  // their content relative to its centre.
  SceneObject* edge = b.Box("CardEdge", panel, {0, 0}, {size.x + 8, size.y + 8});
  b.Shape(edge, engine::ShapeKind::RoundedRectangle, kCardEdge, 0.09f);
  SceneObject* card = b.Box("Card", panel, {0, 0}, size);
  b.Shape(card, engine::ShapeKind::RoundedRectangle, kCard, 0.09f);
  return card;
}

// An offer panel: a badge, a title, one line of body text, two options and maybe later.
template <class Controller>
Controller* BuildOffer(WidgetBuilder& b, SceneObject* canvas, const std::string& prefix, const char* title, const char* body,
                       const char* option0, const char* option1, bool adBadge) {
  SceneObject* panel = b.Fill(prefix + "Panel", canvas);
  SceneObject* card = Card(b, panel, {880, 1080});

  SceneObject* badge = b.Box("Badge", card, {0, 340}, {220, 220});
  b.Shape(badge, engine::ShapeKind::Disc, adBadge ? kCoral : kMustard);
  if (adBadge) {
    b.Label("BadgeText", badge, {0, 0}, {220, 220}, "AD", 88, kNavyInk);
    // Struck through, with a gap cut round the stroke: an advert no more.
    SceneObject* gap = b.Box("StrikeGap", badge, {0, 0}, {196, 40});
    b.Shape(gap, engine::ShapeKind::RoundedRectangle, kCoral, 0.5f);
    gap->GetComponent<RectTransform>()->rotation = -40;
    SceneObject* strike = b.Box("Strike", badge, {0, 0}, {172, 16});
    b.Shape(strike, engine::ShapeKind::RoundedRectangle, kNavyInk, 0.5f);
    strike->GetComponent<RectTransform>()->rotation = -40;
  } else {
    b.Label("BadgeText", badge, {0, 4}, {220, 220}, "?", 140, kNavyInk);
  }

  b.Label("Title", card, {0, 150}, {840, 90}, title, 68, kCream);
  b.Label("Body", card, {0, 70}, {840, 60}, body, 40, kMutedCream);

  SceneObject* first = Button(b, prefix + "Option0", card, {0, -70}, {720, 140}, kCoral, option0, kNavyInk);
  SceneObject* second = Button(b, prefix + "Option1", card, {0, -240}, {720, 140}, kSlate, option1, kCream);
  SceneObject* later = Button(b, prefix + "MaybeLater", card, {0, -410}, {720, 120}, kGhost, "Maybe later", kMutedCream, 46);

  auto* c = panel->AddComponent<Controller>();
  c->MaybeLaterButtonGameObject = later;
  c->PurchaseOptionButtonsGameObjects = {first, second};
  panel->SetActive(false);
  return c;
}

// The no-ads panel of a build with no store: it says that no adverts show, and
// its one button closes it (the maybe-later button's place, name and reports).
NoAdsCanvasController* BuildNoAdsNotice(WidgetBuilder& b, SceneObject* canvas) {
  SceneObject* panel = b.Fill("NoAdsPanel", canvas);
  SceneObject* card = Card(b, panel, {880, 760});
  SceneObject* badge = b.Box("Badge", card, {0, 190}, {220, 220});
  b.Shape(badge, engine::ShapeKind::Disc, kCoral);
  b.Label("BadgeText", badge, {0, 0}, {220, 220}, "AD", 88, kNavyInk);
  SceneObject* gap = b.Box("StrikeGap", badge, {0, 0}, {196, 40});
  b.Shape(gap, engine::ShapeKind::RoundedRectangle, kCoral, 0.5f);
  gap->GetComponent<RectTransform>()->rotation = -40;
  SceneObject* strike = b.Box("Strike", badge, {0, 0}, {172, 16});
  b.Shape(strike, engine::ShapeKind::RoundedRectangle, kNavyInk, 0.5f);
  strike->GetComponent<RectTransform>()->rotation = -40;

  b.Label("Title", card, {0, 10}, {840, 90}, "No adverts here", 64, kCream);
  b.Label("Body", card, {0, -70}, {840, 60}, "This edition shows no adverts.", 40, kMutedCream);
  // Navy on coral: cream there would be too faint to read.
  SceneObject* close = Button(b, "NoAdsMaybeLater", card, {0, -240}, {600, 130}, kCoral, "Close", kNavyInk);

  auto* c = panel->AddComponent<NoAdsCanvasController>();
  c->MaybeLaterButtonGameObject = close;
  panel->SetActive(false);
  return c;
}

// The dots are children of the icon object, so turning that one object turns the whole ring; it is
// what the controller receives.
AsyncWaitCanvasController* BuildWait(WidgetBuilder& b, SceneObject* canvas) {
  SceneObject* panel = b.Fill("AsyncWaitPanel", canvas);
  SceneObject* card = Card(b, panel, {560, 480});
  SceneObject* icon = b.Box("LoadingIcon", card, {0, 50}, {200, 200});
  // Eight dots growing round the circle: the spin reads at a glance.
  for (int i = 0; i < 8; ++i) {
    // Dot 2 stands at a quarter turn, (0, 70), with size 29. Dot 7 is the largest at 46.5 and
    // reaches about 93 units from the centre, inside the icon's half width of 100.
    float a = static_cast<float>(i) * 0.785398163f;  // an eighth of a turn
    float size = 22 + 3.5f * static_cast<float>(i);
    SceneObject* dot = b.Box("Dot" + std::to_string(i), icon, {70 * std::cos(a), 70 * std::sin(a)}, {size, size});
    b.Shape(dot, engine::ShapeKind::Disc, i == 7 ? kCoral : kCream);
  }
  b.Label("Label", card, {0, -140}, {500, 70}, "Please wait", 48, kCream);
  auto* c = panel->AddComponent<AsyncWaitCanvasController>();
  c->LoadingIconGameObject = icon;
  panel->SetActive(false);
  return c;
}

// Takes touches while any other panel of its canvas is active (shown or fading).
class PanelShield : public engine::Component {
 public:
  void OnUpdate() override {
    auto* look = GetComponent<engine::UIImage>();
    SceneObject* canvas = Owner()->Parent();
    if (!look || !canvas) return;
    bool any = false;
    for (SceneObject* c : canvas->Children()) any = any || (c != Owner() && c->ActiveSelf());
    look->raycastTarget = any;
  }
};

}  // namespace

ModalPanels BuildModalPanels(engine::Engine& e, engine::Scene& scene, const std::string& fontPath) {
  engine::Engine::BuildScope scope(e);
  WidgetBuilder b(e, scene, fontPath);
  ModalPanels out;
  out.canvas = e.CreateObject("PanelsCanvas", &scene);
  out.canvas->AddComponent<engine::Canvas>()->sortOrder = kModalPanelsSortOrder;
  // Under the panels, over everything else: while a panel shows, nothing under it takes a touch.
  SceneObject* shield = b.Fill("PanelShield", out.canvas);
  b.Image(shield, {0, 0, 0, 0}, {}, false);
  shield->AddComponent<PanelShield>();
  if (AdManager::HasStore())
    out.noAds = BuildOffer<NoAdsCanvasController>(b, out.canvas, "NoAds", "Play without ads",
                                                  "Every advert gone, for good.", "Remove ads", "Restore purchase", true);
  else
    out.noAds = BuildNoAdsNotice(b, out.canvas);
  out.noHints = BuildOffer<NoHintsCanvasController>(b, out.canvas, "NoHints", "Need a hint?",
                                                    "Watch a short video for more.", "Watch a video", "Get 10 hints",
                                                    false);
  out.asyncWait = BuildWait(b, out.canvas);
  return out;
}
