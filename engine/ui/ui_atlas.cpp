/*
 * Packs rectangles into one shared texture in shelves: left to right until a row is full, then a
 * new row past its tallest entry. Spots are never given back.
 */
#include "engine/ui/ui_atlas.h"

#include <algorithm>

namespace engine {

UiAtlas& UiAtlas::get() {
  static UiAtlas a;
  return a;
}

UiAtlas::UiAtlas() : texture_(std::make_shared<Texture>(kWidth, kHeight, 4)) {}

bool UiAtlas::allocate(int w, int h, glm::ivec2& at) {
  if (w <= 0 || h <= 0 || w + 2 > kWidth) return false;
  if (shelf_x_ + w + 1 > kWidth) {
    shelf_x_ = 1;
    shelf_y_ += shelf_h_ + 1;
    shelf_h_ = 0;
  }
  if (shelf_y_ + h + 1 > kHeight) return false;
  at = {shelf_x_, shelf_y_};
  shelf_x_ += w + 1;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

}  // namespace engine
