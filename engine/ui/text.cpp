/*
 * Turns a string into positioned glyph quads for the widget's rectangle. layout() compares the
 * inputs with those of its last run and, on a difference, decodes the text into codes_ and has
 * fit() call compute() at falling sizes until the result fits. compute() breaks lines, measures
 * them and places the glyphs. codes_ is shared by layout() and preferred_size(), so each decodes
 * before computing.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

Font* Text::font() const { return bold ? Font::bold() : Font::regular(); }

void Text::compute(Font& f, float size, float max_width, TextLayout& out) {
  out.quads.clear();
  out.lines = 0;
  out.size = glm::vec2(0.0f);
  out.font_size = size;
  out.cut_word = false;
  const float s = size / Font::kBakeSize;
  auto advance = [&](size_t i) {
    float a = f.glyph(codes_[i]).advance * s;
    // The kerning with the following character is counted in this one's advance, so measuring and
    // placing must both go through this helper to agree.
    if (i + 1 < codes_.size()) a += f.kerning(codes_[i], codes_[i + 1]) * s;
    return a;
  };

  // Lines as [begin, end) of code points; spaces where a line was broken are dropped.
  struct Line {
    size_t begin, end;
    float width;
  };
  // Kept between calls so that the repeated passes of fit() reuse its storage.
  static thread_local std::vector<Line> lines;
  lines.clear();
  size_t begin = 0, last_space = SIZE_MAX;
  float width = 0;
  for (size_t i = 0; i < codes_.size(); ++i) {
    const uint32_t c = codes_[i];
    if (c == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      last_space = SIZE_MAX;
      continue;
    }
    const float a = advance(i);
    // A space never forces a break, since trailing spaces are trimmed later, and i > begin leaves
    // at least one character on each line however narrow the box. With characters 10 wide and a
    // box of 35, "ab cd" reaches 40 at the c and breaks at the space before it.
    if (wrap && max_width > 0 && width + a > max_width && c != ' ' && i > begin) {
      if (last_space != SIZE_MAX) {
        lines.push_back({begin, last_space, 0});
        begin = last_space + 1;
      } else {
        lines.push_back({begin, i, 0});  // one word wider than the box: cut it
        begin = i;
        out.cut_word = true;
      }
      last_space = SIZE_MAX;
      width = 0;
      // Characters after the break have already been passed over, so their width is summed again
      // as the start of the new line.
      for (size_t k = begin; k < i; ++k) width += advance(k);
    }
    if (c == ' ') last_space = i;
    width += a;
  }
  // The last line has no break to close it. An empty text therefore still counts as one line and
  // has the height of one.
  lines.push_back({begin, codes_.size(), 0});
  for (Line& l : lines) {
    size_t end = l.end;
    while (end > l.begin && codes_[end - 1] == ' ') --end;  // trailing spaces take no room
    l.end = end;
    l.width = 0;
    // Measured afresh after trimming, because centring and right alignment need the width without
    // the trailing spaces; the widths stored while breaking are not used.
    for (size_t k = l.begin; k < end; ++k) l.width += advance(k);
  }

  const float line_h = (f.ascent() - f.descent() + f.line_gap()) * s * line_spacing;
  // Line spacing applies only between lines: three lines take two steps of line_h plus one glyph
  // height.
  const float text_h = (f.ascent() - f.descent()) * s + line_h * static_cast<float>(lines.size() - 1);
  out.lines = static_cast<int>(lines.size());
  out.size.y = text_h;
  for (const Line& l : lines) out.size.x = std::max(out.size.x, l.width);

  UIRect* r = game_object()->get<UIRect>();
  const glm::vec2 rmin = r ? r->rect_min() : glm::vec2(0.0f);
  const glm::vec2 rsize = r ? r->rect_size() : glm::vec2(0.0f);
  float top = rmin.y + rsize.y;
  // y grows upwards: in a box 100 high, a text of 40 starts 70 above the bottom, with 30 left on
  // each side.
  if (valign == VAlign::middle) top = rmin.y + (rsize.y + text_h) * 0.5f;
  if (valign == VAlign::bottom) top = rmin.y + text_h;
  float baseline = top - f.ascent() * s;
  for (const Line& l : lines) {
    float x = rmin.x;
    if (align == Align::center) x = rmin.x + (rsize.x - l.width) * 0.5f;
    if (align == Align::right) x = rmin.x + rsize.x - l.width;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Font::Glyph& g = f.glyph(codes_[k]);
      if (g.visible) {
        out.quads.push_back(
            {{x + g.min.x * s, baseline + g.min.y * s}, {x + g.max.x * s, baseline + g.max.y * s}, g.uv_min, g.uv_max});
      }
      x += advance(k);
    }
    baseline -= line_h;
  }
}

// With floor equal to size this is a single pass, which is how a text that does not shrink is laid
// out. Otherwise the size falls 8% a step, 48 to 44.16 and so on, and stops exactly on the floor
// even if the text is still too big.
void Text::fit(Font& f, float size, float floor, glm::vec2 rsize, TextLayout& out) {
  compute(f, size, rsize.x, out);
  // Smaller in small steps until the text fits its box (or the size floor is reached).
  while (size > floor && (out.size.y > rsize.y + 0.01f || out.size.x > rsize.x + 0.01f)) {
    size = std::max(floor, size * 0.92f);
    compute(f, size, rsize.x, out);
  }
}

const TextLayout& Text::layout() {
  UIRect* r = game_object()->get<UIRect>();
  const glm::vec2 rsize = r ? r->rect_size() : glm::vec2(0.0f);
  const UISystem* ui = UISystem::find();
  const float scale = ui ? ui->text_scale() : 1.0f;
  const glm::vec4 key(font_size * scale, rsize.x, rsize.y, line_spacing + min_size * 1e-3f);
  // Alignment takes bits 0-1 and vertical alignment bits 2-3, so neither enum can grow past four
  // values without running into the next field. Colour and outline are left out because the quads
  // hold neither.
  const uint32_t flags = static_cast<uint32_t>(align) | static_cast<uint32_t>(valign) << 2 | (wrap ? 16u : 0u) |
                         (shrink_to_fit ? 32u : 0u) | (bold ? 64u : 0u);
  if (key == key_ && flags == key_flags_ && text == key_text_) return layout_;
  key_ = key;
  key_flags_ = flags;
  key_text_ = text;
  Font* f = font();
  layout_ = {};
  if (!f) return layout_;
  decode_utf8(text, codes_);
  fit(*f, font_size, shrink_to_fit ? min_size : font_size, rsize, layout_);
  if (scale != 1.0f) {
    // Larger where the box has room; a text that does not shrink still gives back what the
    // scale added, and none comes out smaller than it would without the scale.
    static thread_local TextLayout larger;
    // At scale 1.5, a size of 40 starts at 60 and may come back down to 40, or to min_size if it
    // shrinks.
    fit(*f, font_size * scale, shrink_to_fit ? min_size : std::min(font_size, font_size * scale), rsize, larger);
    const bool cuts = larger.cut_word && !layout_.cut_word;  // "12345" over "6" reads worse than small
    // The two runs step through different sizes, so the scaled one can end smaller. If 34 is the
    // largest that fits, starting from 40 lands on 33.9 but from 60 on 33.5, and the unscaled
    // layout stays.
    if (!cuts && (scale > 1.0f) == (larger.font_size > layout_.font_size)) layout_ = larger;
  }
  return layout_;
}

glm::vec2 Text::preferred_size() {
  Font* f = font();
  if (!f) return glm::vec2(0.0f);
  decode_utf8(text, codes_);
  TextLayout tmp;
  const bool w = wrap;
  wrap = false;
  compute(*f, font_size, 0.0f, tmp);
  wrap = w;
  // No real combination of flags has this value, so the next layout() is forced to decode and
  // compute again.
  key_flags_ = 0xFFFFFFFFu;  // codes_ may now differ from the cached layout's
  return tmp.size;
}

}  // namespace engine
