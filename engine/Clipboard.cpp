/*
 * Set writes the process copy first and then tries the current engine's renderer; Get asks the
 * renderer first and falls back to that copy, so both work without an engine.
 */
#include "engine/Clipboard.h"

#include "engine/Engine.h"
#include "engine/RenderBackend.h"

namespace engine {

namespace {
std::string& Kept() {
  static std::string text;
  return text;
}
RenderBackend* Backend() {
  Engine* e = Engine::Current();
  return e ? e->Renderer() : nullptr;
}
}  // namespace

bool Clipboard::Set(const std::string& text) {
  Kept() = text;
  RenderBackend* r = Backend();
  return r && r->SetClipboardText(text);
}

std::string Clipboard::Get() {
  std::string text;
  if (RenderBackend* r = Backend(); r && r->ClipboardText(text)) return text;
  return Kept();
}

void Clipboard::Clear() { Kept().clear(); }

}  // namespace engine
