/*
 * Looks up the current Renderer on every call and caches nothing, so results can change between
 * calls.
 */
#include "engine/render/screen.h"

#include "engine/render/renderer.h"

namespace engine {

int Screen::Width() {
  const Renderer* r = Renderer::Current();
  return r ? r->Width() : Renderer::kDefaultWidth;
}

int Screen::Height() {
  const Renderer* r = Renderer::Current();
  return r ? r->Height() : Renderer::kDefaultHeight;
}

}  // namespace engine
