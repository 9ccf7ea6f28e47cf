#pragma once
// One picture for everything the UI draws from: the fonts' glyphs and the painted icons. Texts
// and icons then share draws however they interleave on a screen.
#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine {

class UiAtlas {
 public:
  static constexpr int kWidth = 2048, kHeight = 1024;
  static UiAtlas& get();

  const TextureHandle& texture() const { return texture_; }
  // A free w x h spot (top-left in pixels, a pixel of space around it); false when full.
  bool allocate(int w, int h, glm::ivec2& at);

 private:
  UiAtlas();
  TextureHandle texture_;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
};

}  // namespace engine
