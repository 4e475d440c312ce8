/*
 * Builds the hub's buttons, labels and portraits in code, drawing the button shapes pixel by
 * pixel. The button builders go through one private helper that makes the tinted image, the button
 * component and the caption, and then attach their own click behaviour. The shapes are white
 * because each image supplies its own colour, which lets buttons share one sprite. Those sprites
 * stay in function-local statics for the rest of the run, whereas a portrait is a new texture on
 * every call.
 */
#include "scenes/hub_building.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/render/art_resources.h"
#include "engine/render/placeholder_art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/scene_changing/switch_scene_entity.h"
#include "scenes/hub_scenes.h"
#include "scenes/ui_building.h"

namespace scenes::hub {
namespace {
constexpr engine::Color kWhite{1.f, 1.f, 1.f, 1.f};

// Expects radius to be at most half the shorter side; a larger one makes the inner rectangle
// negative and eats into the straight edges.
std::shared_ptr<engine::Sprite> Shape(int width, int height, float radius, const char* name) {
  auto texture = engine::Texture2D::Create(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Distance outside the inner rectangle whose corners are rounded by radius.
      const float dx = std::max(std::fabs(x + 0.5f - width / 2.f) - (width / 2.f - radius), 0.f);
      const float dy = std::max(std::fabs(y + 0.5f - height / 2.f) - (height / 2.f - radius), 0.f);
      // Alpha falls from 1 to 0 over the last pixel before the outline, which smooths the edge.
      // With width 200 and radius 24, the outermost column on a straight side has dx = 99.5 - 76 =
      // 23.5, so alpha is 0.5.
      const float alpha = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
      texture->SetPixel(x, y, {1, 1, 1, alpha});
    }
  texture->Apply();
  texture->SetName(name);
  return engine::Sprite::Create(texture);
}

// Attaches no listener, so the button does nothing until the caller adds one. An empty caption
// creates no text child at all.
engine::GameObject* Button(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color, const std::string& caption, int fontSize,
                           bool round) {
  engine::GameObject* object = ui::Object(name, parent, position, size)->GetGameObject();
  auto* image = object->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetSprite(round ? Disc() : RoundedBox(size));
  object->AddComponent<engine::Button>();
  if (!caption.empty()) {
    engine::GameObject* text = ui::FullScreen("Caption", object)->GetGameObject();
    engine::Label* label = nullptr;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    if (caption.rfind("lbl:", 0) == 0) {
      label = ui::LocalisedLabel(text, caption, fontSize);
    } else {
      label = text->AddComponent<engine::Label>();
      label->SetFontSize(fontSize);
      label->SetAlignment(engine::TextAnchor::MiddleCenter);
      label->SetText(caption);
    }
    // Keeps the caption, which lies over the button, from taking the taps meant for the button's
    // image.
    label->SetRaycastTarget(false);
    label->SetColor(kWhite);
  }
  return object;
}
}  // namespace

const std::shared_ptr<engine::Sprite>& Disc() {
  static const std::shared_ptr<engine::Sprite> disc = Shape(96, 96, 48.f, "hub_disc");
  return disc;
}

std::shared_ptr<engine::Sprite> RoundedBox(engine::Vector2 size) {
  static std::map<std::pair<int, int>, std::shared_ptr<engine::Sprite>> boxes;
  // Fractions are cut off, so 120.2 and 120.7 share one box; the minimum of 1 keeps a zero or
  // negative size from asking for an empty texture.
  const int w = std::max(1, static_cast<int>(size.x)), h = std::max(1, static_cast<int>(size.y));
  std::shared_ptr<engine::Sprite>& box = boxes[{w, h}];
  // A new key starts as a null pointer and is drawn once. The radius is capped at half the shorter
  // side: a 200 x 30 box gets 15 instead of 24.
  if (!box) box = Shape(w, h, std::min(24.f, std::min(w, h) / 2.f), "hub_box");
  return box;
}

engine::GameObject* SignalButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                 engine::Vector2 size, engine::Color color, const std::string& caption, int fontSize,
                                 std::string_view signal, bool round) {
  engine::GameObject* object = Button(name, parent, position, size, color, caption, fontSize, round);
  auto* sig = object->AddComponent<SignalButtonEntity>();
  sig->SignalNS = std::string(signal);
  // The listener keeps a handle and tests it before use, so an empty handle makes the tap do
  // nothing.
  object->GetComponent<engine::Button>()->AddListener([s = engine::Handle<SignalButtonEntity>(sig)] {
    if (s) s->OnInteract();
  });
  return object;
}

engine::GameObject* CallButton(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                               engine::Vector2 size, engine::Color color, const std::string& caption, int fontSize,
                               std::function<void()> onClick, bool round) {
  engine::GameObject* object = Button(name, parent, position, size, color, caption, fontSize, round);
  // Nothing guards this callback, so whatever it captures must stay valid as long as the button
  // can be tapped.
  object->GetComponent<engine::Button>()->AddListener(std::move(onClick));
  return object;
}

std::shared_ptr<engine::Texture2D> DefaultPortrait(std::string_view path, int width, int height) {
  if (auto texture = engine::LoadTexture(engine::Assets(), path);
      texture && texture->Width() == width && texture->Height() == height) {
    // The caller gets its own copy, so painting on the portrait leaves the loaded picture
    // unchanged.
    auto copy = engine::Texture2D::Create(width, height);
    copy->SetPixels(texture->GetPixels());
    copy->Apply();
    return copy;
  }
  auto placeholder = engine::PlaceholderArt::MakeTexture(path);
  auto texture = engine::Texture2D::Create(width, height);
  std::vector<engine::Color> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] =
          placeholder->GetPixelBilinear((x + 0.5f) / width, (y + 0.5f) / height);
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

engine::Label* LocaText(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                        engine::Vector2 size, const std::string& locaKey, int fontSize, engine::Color color) {
  engine::Label* label = ui::LocalisedLabel(ui::Object(name, parent, position, size)->GetGameObject(), locaKey, fontSize);
  label->SetColor(color);
  return label;
}

engine::GameObject* BackToMapButton(engine::GameObject* canvas) {
  // A zero-sized parent pinned to the corner, so the button's offset of 80 right and 80 down holds
  // at any canvas size.
  engine::RectTransform* corner = ui::Object("TopLeft", canvas, {0, 0}, {0, 0});
  corner->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  engine::GameObject* button = Button("Btn_Map", corner->GetGameObject(), {80, -80}, {120, 120},
                                      {0.36f, 0.62f, 0.9f, 1.f}, "\u2302", 64, true);
  auto* switcher = button->AddComponent<SwitchSceneEntity>();
  button->GetComponent<engine::Button>()->AddListener([s = engine::Handle<SwitchSceneEntity>(switcher)] {
    if (s) s->OnSwitchScene(std::string(kMapScene));
  });
  return button;
}

}  // namespace scenes::hub
