#include "engine/ui/font.h"

#include <filesystem>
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
#include "engine/ui/font_check.h"
#include "engine/ui/ui_atlas.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font;
  int glyphs = 0;  // indices at or past this are not in the font, whatever its cmap says
  // The glyph of a character, or 0 (the font's "missing" glyph).
  int index(uint32_t cp) const {
    const int g = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
    return g > 0 && g < glyphs ? g : 0;
  }
};

namespace {
std::map<std::string, std::unique_ptr<Font>>& cache() {
  static std::map<std::string, std::unique_ptr<Font>> c;
  return c;
}
// Fonts are a few MB at most; a file far past that is not one we mean to read.
constexpr uintmax_t kMaxFontBytes = 64u << 20;

// The file's bytes, or why they cannot be had.
std::string read_font_file(const std::string& path, std::vector<uint8_t>& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) return "no such file";
  if (!fs::is_regular_file(st)) return "not a regular file";
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFontBytes) return "larger than 64 MB";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be opened";
  out.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  out.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) return "reading failed";
  if (out.empty()) return "empty";
  return {};
}

}  // namespace

Font::~Font() = default;

Font* Font::load(const std::string& path) {
  auto& c = cache();
  auto it = c.find(path);
  if (it != c.end()) return it->second.get();
  std::vector<uint8_t> bytes;
  std::string problem = read_font_file(path, bytes);
  std::unique_ptr<Font> f(new Font());
  if (problem.empty()) problem = f->init(std::move(bytes));
  if (!problem.empty()) {
    log::error("font '{}' could not be read ({}); text in it will not show", path, problem);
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

std::unique_ptr<Font> Font::from_bytes(std::vector<uint8_t> data, std::string& problem) {
  std::unique_ptr<Font> f(new Font());
  problem = f->init(std::move(data));
  if (!problem.empty()) f.reset();
  return f;
}

std::string Font::init(std::vector<uint8_t> data) {
  data_ = std::move(data);
  info_ = std::make_unique<Info>();
  const FontCheck check = check_truetype(data_.data(), data_.size());
  if (!check.problem.empty()) return check.problem;
  if (!stbtt_InitFont(&info_->font, data_.data(), 0)) return "not a font stb_truetype can read";
  // A kerning table that failed its check is left out rather than costing the whole font.
  if (!check.kern_ok) info_->font.kern = 0;
  if (!check.gpos_ok) info_->font.gpos = 0;
  info_->glyphs = check.glyphs;
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, kBakeSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
  ascent_ = static_cast<float>(a) * scale_;
  descent_ = static_cast<float>(d) * scale_;
  line_gap_ = static_cast<float>(g) * scale_;
  // The printable ASCII range up front; anything else when a text first uses it.
  for (uint32_t cp = 32; cp < 127; ++cp) glyph(cp);
  return {};
}

const Font::Glyph& Font::glyph(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  if (cp != '?' && info_->index(cp) == 0) {
    const Glyph q = glyph('?');
    return glyphs_[cp] = q;
  }
  return glyphs_[cp] = bake(cp);
}

Font::Glyph Font::bake(uint32_t cp) {
  Glyph g;
  const int index = info_->index(cp);
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &adv, &lsb);
  g.advance = static_cast<float>(adv) * scale_;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale_, scale_, &x0, &y0, &x1, &y1);
  if (x1 - x0 > kMaxGlyphPixels || y1 - y0 > kMaxGlyphPixels) return g;  // absurd coordinates: no picture
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf =
      stbtt_GetGlyphSDF(&info_->font, scale_, index, kPadding, 128, kDistancePerPixel * 255.0f, &w, &h, &xoff, &yoff);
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
  atlas.texture()->changed(at.y, at.y + h);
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
  if (!info_->font.kern && !info_->font.gpos) return 0;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, info_->index(a), info_->index(b))) * scale_;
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
