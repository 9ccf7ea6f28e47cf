#include "engine/ui/font.h"

#include <fstream>
#include <iterator>
#include <map>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/ui/ui_atlas.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
};

namespace {
std::map<std::string, std::unique_ptr<Font>>& cache() {
  static std::map<std::string, std::unique_ptr<Font>> c;
  return c;
}
}  // namespace

Font::~Font() = default;

Font* Font::load(const std::string& path) {
  auto& c = cache();
  auto it = c.find(path);
  if (it != c.end()) return it->second.get();
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<Font> f(new Font());
  if (bytes.empty() || !f->init(std::move(bytes))) {
    log::error("font '{}' could not be read; text in it will not show", path);
    f.reset();
  }
  Font* raw = f.get();
  c[path] = std::move(f);  // a failure is cached too, so it is reported once
  return raw;
}

// Read once: every text asks for its font each frame, and the settings do not change in a run.
Font* Font::regular() {
  static Font* f = load(settings().get_string("font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  return f;
}

Font* Font::bold() {
  static Font* f = load(settings().get_string("font_bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
  return f ? f : regular();
}

bool Font::init(std::vector<uint8_t> data) {
  data_ = std::move(data);
  info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) return false;
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, kBakeSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
  ascent_ = static_cast<float>(a) * scale_;
  descent_ = static_cast<float>(d) * scale_;
  line_gap_ = static_cast<float>(g) * scale_;
  // The printable ASCII range up front; anything else when a text first uses it.
  for (uint32_t cp = 32; cp < 127; ++cp) glyph(cp);
  return true;
}

const Font::Glyph& Font::glyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  if (cp != '?' && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) == 0) {
    const Glyph q = glyph('?');
    return glyphs_[cp] = q;
  }
  return glyphs_[cp] = bake(cp);
}

Font::Glyph Font::bake(uint32_t cp) {
  Glyph g;
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(cp), &adv, &lsb);
  g.advance = static_cast<float>(adv) * scale_;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetCodepointSDF(&info_->font, scale_, static_cast<int>(cp), kPadding, 128,
                                             kDistancePerPixel * 255.0f, &w, &h, &xoff, &yoff);
  if (!sdf) return g;  // a space: no picture, only an advance
  UiAtlas& atlas = UiAtlas::get();
  glm::ivec2 at;
  if (!atlas.allocate(w, h, at)) {
    if (!full_warned_) log::warn("the UI atlas is full; some characters will not show");
    full_warned_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    return g;
  }
  auto& px = atlas.texture()->edit_pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(at.y + y) * UiAtlas::kWidth + static_cast<size_t>(at.x + x)) * 4;
      const uint8_t v = sdf[y * w + x];
      px[i] = px[i + 1] = px[i + 2] = v;
      px[i + 3] = 255;
    }
  }
  stbtt_FreeSDF(sdf, nullptr);
  atlas.texture()->changed();
  // stb counts y down from the pen; the UI counts up.
  g.min = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
  g.max = {static_cast<float>(xoff + w), static_cast<float>(-yoff)};
  const float iw = 1.0f / static_cast<float>(UiAtlas::kWidth), ih = 1.0f / static_cast<float>(UiAtlas::kHeight);
  // Texture rows start at the top of the atlas: the glyph's top row has the smaller v.
  g.uv_min = {static_cast<float>(at.x) * iw, static_cast<float>(at.y + h) * ih};
  g.uv_max = {static_cast<float>(at.x + w) * iw, static_cast<float>(at.y) * ih};
  g.visible = true;
  return g;
}

const TextureHandle& Font::atlas() const { return UiAtlas::get().texture(); }

float Font::kerning(uint32_t a, uint32_t b) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b))) *
         scale_;
}

void decode_utf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    const bool truncated = extra > 0 && i + static_cast<size_t>(extra) >= s.size();
    if (extra < 0 || truncated) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : (c & (0x3Fu >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (d & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

}  // namespace engine
