#pragma once
// Where a widget sits: anchors in its parent's rectangle, a pivot, an offset and a size in units
// of the 1080x1920 portrait reference. Layout turns these into the object's transform, whose
// world frame is drawable pixels with y = 0 at the bottom; moves that game code makes are in
// those pixels.
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

class UIRect : public Component {
 public:
  UIRect() = default;
  UIRect(glm::vec2 anchor_min_, glm::vec2 anchor_max_, glm::vec2 offset_, glm::vec2 size_,
         glm::vec2 pivot_ = {0.5f, 0.5f})
      : anchor_min(anchor_min_), anchor_max(anchor_max_), pivot(pivot_), offset(offset_), size(size_) {}

  glm::vec2 anchor_min{0.5f}, anchor_max{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offset{0.0f};  // pivot from its anchor point
  glm::vec2 size{100.0f};  // added to the span between the anchors
  float rotation = 0.0f;   // degrees, counter-clockwise
  glm::vec2 scale{1.0f};
  float alpha = 1.0f;  // fades this widget and everything under it

  // Stretches over the whole parent with `inset` reference units of margin on every side.
  void fill_parent(float inset = 0.0f);

  // The rectangle in its own frame (reference units, relative to the pivot).
  glm::vec2 rect_min() const;
  glm::vec2 rect_size() const;
  // Size in drawable pixels (scale and the canvas factor applied).
  glm::vec2 pixel_size() const;

  // The pivot in drawable pixels; set_position keeps the anchors and moves the offset.
  glm::vec2 position() const;
  void set_position(glm::vec2 pixels);
  // Moves along the widget's own (rotated) axes by `pixels`.
  void translate(glm::vec2 pixels);

  // Corners in drawable pixels: bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec2, 4> corners() const;
  glm::vec2 centre() const;
  bool contains(glm::vec2 pixels) const;
  // A drawable-pixel point in this widget's frame (reference units from the pivot).
  glm::vec2 to_local(glm::vec2 pixels) const;
  glm::vec2 to_pixels(glm::vec2 local) const;

  // Lays out this widget (and, first, its parents) from the current screen size.
  void refresh();
  // Lays out this widget within a parent rectangle already laid out (the UI's top-down pass).
  void apply(glm::vec2 parent_min, glm::vec2 parent_size);

 private:
  // A widget asked about before the UI's first pass lays itself out then.
  void ensure() const {
    if (!laid_out_) const_cast<UIRect*>(this)->refresh();
  }
  glm::vec2 rect_size_{0.0f};
  glm::vec2 anchor_point_{0.0f};
  glm::vec3 written_{0.0f};
  bool laid_out_ = false;
};

// The rectangle children of `o` lay out in: its UIRect's, a Canvas's, or (for plain grouping
// objects) the nearest such ancestor's. False when `o` is not under any canvas.
bool parent_rect_of_children(class GameObject* o, glm::vec2& min, glm::vec2& size);

}  // namespace engine
