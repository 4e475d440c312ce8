#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "support/headless_harness.h"

namespace {

using engine::Color;

// Fault: SDL's software triangles overflow their fixed-point texture mapping
// on a large triangle, so a picture filling most of a portrait-sized render
// target came back as garbage (or crashed the process).
TEST(RenderTargetSizeTest, APictureFillingMostOfALargeTargetIsDrawnExactlyWhereItLies) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{1152, 1536}, Case{1536, 1152}, Case{576, 768}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    test::HeadlessHarness::Options options;
    options.renderer = true;
    test::HeadlessHarness h(options);
    auto picture = engine::Texture2D::Create(288, 384);
    picture->SetPixels(std::vector<Color>(288 * 384, Color{1, 0, 0, 1}));
    picture->Apply();
    engine::GameObject::Create("Picture")->AddComponent<engine::SpriteRenderer>()->SetSprite(
        engine::Sprite::Create(picture));
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    auto target = engine::RenderTexture::Create(c.width, c.height);
    camera->SetTargetTexture(target);
    camera->SetOrthographicSize(2.f);  // 2.88 x 3.84 units of picture in 4 units of height
    camera->SetBackgroundColor({0, 0, 0, 0});
    h.Step();

    std::shared_ptr<engine::Texture2D> drawn = target->ReadPixels();
    ASSERT_NE(drawn, nullptr);
    const float k = c.height / 4.f;  // target pixels per unit
    const int w = static_cast<int>(2.88f * k + 0.5f), hh = static_cast<int>(3.84f * k + 0.5f);
    int red = 0, other = 0;
    for (const Color& p : drawn->GetPixels()) {
      if (p == Color{1, 0, 0, 1}) {
        ++red;
      } else if (p.a != 0.f) {
        ++other;
      }
    }
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(red, w * hh, (w + hh) * 2);
  }
}

}  // namespace
