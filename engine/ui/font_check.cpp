#include "engine/ui/font_check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace engine {
namespace {

// A table of the file: reads inside it are checked, reads outside it fail.
struct Span {
  const uint8_t* data = nullptr;
  uint64_t size = 0;

  bool has(uint64_t at, uint64_t n) const { return at <= size && n <= size - at; }
  uint16_t u16(uint64_t at) const { return static_cast<uint16_t>(data[at] << 8 | data[at + 1]); }
  int16_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
  uint32_t u32(uint64_t at) const {
    return static_cast<uint32_t>(data[at]) << 24 | static_cast<uint32_t>(data[at + 1]) << 16 |
           static_cast<uint32_t>(data[at + 2]) << 8 | data[at + 3];
  }
  Span sub(uint64_t at) const { return at <= size ? Span{data + at, size - at} : Span{data, 0}; }
};

// Points a glyph may have once its components are put together: far past any real letter, and
// low enough that baking its distance field stays quick.
constexpr uint64_t kMaxGlyphPoints = 4096;
constexpr int kMaxComponentDepth = 8;

struct Checker {
  Span file;
  FontCheck out;
  Span cmap, head, hhea, hmtx, maxp, loca, glyf, kern, gpos;
  int loc_format = 0;
  uint32_t num_glyphs = 0;
  std::vector<uint32_t> offsets;  // loca, in bytes into glyf
  // Per glyph: 0 not seen, 1 being walked (a cycle when met again), 2 done.
  std::vector<uint8_t> state;
  std::vector<uint64_t> points;
  // How deep stb will recurse into a glyph's components.
  std::vector<uint8_t> nest;

  bool fail(std::string why) {
    if (out.problem.empty()) out.problem = std::move(why);
    return false;
  }

  // stb takes the first record of a tag.
  std::optional<Span> table(const char* tag) {
    const uint16_t count = file.u16(4);
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t rec = 12 + 16ull * i;
      if (std::memcmp(file.data + rec, tag, 4) != 0) continue;
      const uint32_t off = file.u32(rec + 8), len = file.u32(rec + 12);
      // stb adds the offset to the start of the file, so an offset of 0 reads as "missing".
      if (off == 0) return std::nullopt;
      if (!file.has(off, len)) {
        fail(std::string("table ") + tag + " runs past the end of the file");
        return Span{};
      }
      return Span{file.data + off, len};
    }
    return std::nullopt;
  }

  bool required(const char* tag, Span& into, uint64_t min) {
    auto t = table(tag);
    if (!out.problem.empty()) return false;
    if (!t) return fail(std::string("no ") + tag + " table");
    if (t->size < min) return fail(std::string("table ") + tag + " is too short");
    into = *t;
    return true;
  }

  bool run() {
    if (file.size < 12) return fail("too short to be a font");
    const uint32_t version = file.u32(0);
    // TrueType outlines only: stb's CFF reader is not checked here, and the game ships none.
    if (version != 0x00010000u && version != 0x74727565u) return fail("not a TrueType font");
    if (!file.has(12, 16ull * file.u16(4))) return fail("the table directory runs past the end of the file");
    // Tables the reader never opens are checked too: a file cut short is damaged, whichever
    // table the cut fell in.
    for (uint32_t i = 0; i < file.u16(4); ++i) {
      if (!file.has(file.u32(12 + 16ull * i + 8), file.u32(12 + 16ull * i + 12))) {
        return fail("a table runs past the end of the file (cut short?)");
      }
    }
    if (!required("head", head, 54) || !required("hhea", hhea, 36) || !required("maxp", maxp, 6) ||
        !required("cmap", cmap, 4) || !required("hmtx", hmtx, 0) || !required("loca", loca, 0) ||
        !required("glyf", glyf, 0)) {
      return false;
    }
    const uint16_t upem = head.u16(18);
    if (upem < 16 || upem > 16384) return fail("units per em out of range");
    loc_format = head.u16(50);
    if (loc_format > 1) return fail("unknown glyph location format");
    num_glyphs = maxp.u16(4);
    if (num_glyphs == 0) return fail("no glyphs");
    out.glyphs = static_cast<int>(num_glyphs);
    const uint32_t long_metrics = hhea.u16(34);
    if (long_metrics == 0 || long_metrics > num_glyphs) return fail("bad number of horizontal metrics");
    if (!hmtx.has(0, 4ull * long_metrics + 2ull * (num_glyphs - long_metrics))) return fail("hmtx is too short");
    return check_loca() && check_glyphs() && check_cmap();
  }

  bool check_loca() {
    const uint64_t entry = loc_format == 0 ? 2 : 4;
    if (!loca.has(0, entry * (num_glyphs + 1ull))) return fail("loca is too short");
    offsets.resize(num_glyphs + 1);
    for (uint32_t i = 0; i <= num_glyphs; ++i) {
      offsets[i] = loc_format == 0 ? loca.u16(2ull * i) * 2u : loca.u32(4ull * i);
      if (i > 0 && offsets[i] < offsets[i - 1]) return fail("glyph locations go backwards");
    }
    if (offsets[num_glyphs] > glyf.size) return fail("glyph locations run past glyf");
    return true;
  }

  bool check_glyphs() {
    state.assign(num_glyphs, 0);
    points.assign(num_glyphs, 0);
    nest.assign(num_glyphs, 0);
    for (uint32_t g = 0; g < num_glyphs; ++g) {
      if (!check_glyph(g, 0)) return false;
    }
    return true;
  }

  // The glyph as stbtt__GetGlyphShapeTT reads it: header, contour ends, instructions, flags
  // with their repeats, then the x and y coordinates; or the component records of a composite.
  bool check_glyph(uint32_t g, int depth) {
    if (state[g] == 2) return true;
    if (state[g] == 1) return fail("a composite glyph contains itself");
    if (depth > kMaxComponentDepth) return fail("composite glyphs nest too deep");
    state[g] = 1;
    const uint32_t begin = offsets[g], end = offsets[g + 1];
    uint64_t total = 0;
    int deepest = 0;
    if (end > begin) {
      const Span s{glyf.data + begin, end - begin};
      if (s.size < 10) return fail("a glyph is shorter than its header");
      const int16_t contours = s.s16(0);
      if (contours > 0) {
        uint64_t at = 10;
        if (!s.has(at, 2ull * contours + 2)) return fail("a glyph's contour list runs past it");
        int last = -1;
        for (int c = 0; c < contours; ++c) {
          const int e = s.u16(at + 2ull * c);
          if (e <= last) return fail("a glyph's contours are out of order");
          last = e;
        }
        const uint64_t n = static_cast<uint64_t>(last) + 1;
        at += 2ull * contours;
        const uint16_t instructions = s.u16(at);
        at += 2 + instructions;
        if (at > s.size) return fail("a glyph's instructions run past it");
        std::vector<uint8_t> flags(n);
        for (uint64_t i = 0; i < n;) {
          if (!s.has(at, 1)) return fail("a glyph's flags run past it");
          const uint8_t f = s.data[at++];
          uint64_t repeat = 0;
          if (f & 8) {
            if (!s.has(at, 1)) return fail("a glyph's flags run past it");
            repeat = s.data[at++];
          }
          for (uint64_t k = 0; k <= repeat && i < n; ++k) flags[i++] = f;
        }
        uint64_t coords = 0;
        for (uint8_t f : flags) {
          coords += (f & 2) ? 1 : (f & 16) ? 0 : 2;
          coords += (f & 4) ? 1 : (f & 32) ? 0 : 2;
        }
        if (!s.has(at, coords)) return fail("a glyph's points run past it");
        total = n + 2ull * static_cast<uint64_t>(contours);
      } else if (contours < 0) {
        uint64_t at = 10;
        bool more = true;
        while (more) {
          if (!s.has(at, 4)) return fail("a composite glyph runs past its end");
          const uint16_t flags = s.u16(at);
          const uint16_t part = s.u16(at + 2);
          at += 4;
          // Offsets given as point numbers are not something stb can place.
          if (!(flags & 2)) return fail("a composite glyph places a part by points");
          at += (flags & 1) ? 4 : 2;
          at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
          if (at > s.size) return fail("a composite glyph runs past its end");
          if (part >= num_glyphs) return fail("a composite glyph names a glyph that does not exist");
          if (!check_glyph(part, depth + 1)) return false;
          total += points[part];
          deepest = std::max(deepest, nest[part] + 1);
          if (deepest > kMaxComponentDepth) return fail("composite glyphs nest too deep");
          if (total > kMaxGlyphPoints) break;
          more = (flags & 0x20) != 0;
        }
      }
    }
    if (total > kMaxGlyphPoints) return fail("a glyph has too many points");
    points[g] = total;
    nest[g] = static_cast<uint8_t>(deepest);
    state[g] = 2;
    return true;
  }

  // The subtable stb settles on: the last Unicode one in the list.
  bool check_cmap() {
    const uint16_t count = cmap.u16(2);
    if (!cmap.has(4, 8ull * count)) return fail("the cmap list runs past the table");
    std::optional<uint32_t> chosen;
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t rec = 4 + 8ull * i;
      const uint16_t platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) chosen = cmap.u32(rec + 4);
    }
    if (!chosen) return fail("no Unicode character map");
    // stb adds the offset in 32 bits from the table's place in the file.
    if (*chosen == 0 || !cmap.has(*chosen, 4)) return fail("the character map lies outside cmap");
    const Span m = cmap.sub(*chosen);
    switch (m.u16(0)) {
      case 0:
        if (m.u16(2) < 6 || !m.has(0, m.u16(2))) return fail("character map format 0 runs past cmap");
        return true;
      case 6:
        if (!m.has(0, 10) || !m.has(10, 2ull * m.u16(8))) return fail("character map format 6 runs past cmap");
        return true;
      case 4:
        return check_cmap4(m);
      case 12:
      case 13:
        if (!m.has(0, 16) || !m.has(16, 12ull * m.u32(12))) return fail("character map format 12 runs past cmap");
        return true;
      default:
        return fail("a character map format this reader does not know");
    }
  }

  bool check_cmap4(const Span& m) {
    if (!m.has(0, 14)) return fail("character map format 4 is too short");
    const uint32_t segs = m.u16(6) / 2u;
    if (segs == 0 || m.u16(6) % 2 != 0) return fail("character map format 4 has no segments");
    // stb's search steps by these numbers as they stand, so they must be the ones the format
    // defines for this many segments.
    uint32_t k = 0;
    while ((2u << k) <= segs) ++k;
    const uint32_t range = 2u << k;
    if (m.u16(8) != range || m.u16(10) != k || m.u16(12) != 2 * segs - range) {
      return fail("character map format 4 has an inconsistent search header");
    }
    const uint64_t ends = 14, starts = ends + 2ull * segs + 2, deltas = starts + 2ull * segs,
                   ranges = deltas + 2ull * segs;
    if (!m.has(ranges, 2ull * segs)) return fail("character map format 4 runs past cmap");
    for (uint32_t i = 0; i < segs; ++i) {
      const uint16_t first = m.u16(starts + 2ull * i), last = m.u16(ends + 2ull * i);
      const uint16_t offset = m.u16(ranges + 2ull * i);
      if (offset == 0 || last < first) continue;
      const uint64_t at = ranges + 2ull * i + offset;
      if (!m.has(at, 2ull * (last - first) + 2)) return fail("character map format 4 indexes past cmap");
    }
    return true;
  }

  bool check_optional_tables() {
    if (auto k = table("kern")) out.kern_ok = kern_fine(*k);
    if (auto g = table("GPOS")) out.gpos_ok = gpos_fine(*g);
    // A directory entry past the end of the file was already named a problem by table().
    return out.problem.empty();
  }

  bool kern_fine(const Span& k) {
    if (!k.has(0, 4)) return false;
    if (k.u16(2) < 1) return true;  // stb reads nothing more
    if (!k.has(0, 18)) return false;
    return k.has(18, 6ull * k.u16(10));
  }

  // The largest coverage index a table can give; nothing when it is malformed.
  std::optional<uint64_t> coverage_max(const Span& t, uint64_t at) {
    if (!t.has(at, 4)) return std::nullopt;
    const uint16_t count = t.u16(at + 2);
    switch (t.u16(at)) {
      case 1:
        if (!t.has(at + 4, 2ull * count)) return std::nullopt;
        return count == 0 ? 0 : count - 1u;
      case 2: {
        if (!t.has(at + 4, 6ull * count)) return std::nullopt;
        uint64_t most = 0;
        for (uint32_t i = 0; i < count; ++i) {
          const uint64_t rec = at + 4 + 6ull * i;
          const uint16_t first = t.u16(rec), last = t.u16(rec + 2), index = t.u16(rec + 4);
          if (last >= first) most = std::max<uint64_t>(most, uint64_t{index} + last - first);
        }
        return most;
      }
      default:
        return 0;  // stb gives up on other formats before reading on
    }
  }

  bool class_def_fine(const Span& t, uint64_t at) {
    if (!t.has(at, 2)) return false;
    switch (t.u16(at)) {
      case 1:
        return t.has(at, 6) && t.has(at + 6, 2ull * t.u16(at + 4));
      case 2:
        return t.has(at, 4) && t.has(at + 4, 6ull * t.u16(at + 2));
      default:
        return true;
    }
  }

  // The pair-adjustment lookups, read the way stbtt__GetGlyphGPOSInfoAdvance reads them.
  bool gpos_fine(const Span& g) {
    if (!g.has(0, 4)) return false;
    if (g.u16(0) != 1 || g.u16(2) != 0) return true;  // stb reads nothing more
    if (!g.has(0, 10)) return false;
    const uint64_t list = g.u16(8);
    if (!g.has(list, 2)) return false;
    const uint16_t lookups = g.u16(list);
    if (!g.has(list + 2, 2ull * lookups)) return false;
    for (uint32_t i = 0; i < lookups; ++i) {
      const uint64_t lookup = list + g.u16(list + 2 + 2ull * i);
      if (!g.has(lookup, 6)) return false;
      if (g.u16(lookup) != 2) continue;
      const uint16_t subtables = g.u16(lookup + 4);
      if (!g.has(lookup + 6, 2ull * subtables)) return false;
      for (uint32_t s = 0; s < subtables; ++s) {
        const uint64_t t = lookup + g.u16(lookup + 6 + 2ull * s);
        if (!g.has(t, 4)) return false;
        const auto most = coverage_max(g, t + g.u16(t + 2));
        if (!most) return false;
        const uint16_t format = g.u16(t);
        if (format != 1 && format != 2) continue;
        if (!g.has(t, 8)) return false;
        if (g.u16(t + 4) != 4 || g.u16(t + 6) != 0) continue;
        if (format == 1) {
          // stb reads the pair set's offset and count for any covered index before it checks
          // the index against the number of sets.
          if (!g.has(t, 10) || !g.has(t + 10, 2 * (*most + 1))) return false;
          const uint16_t sets = g.u16(t + 8);
          for (uint64_t c = 0; c <= *most; ++c) {
            const uint64_t pairs = t + g.u16(t + 10 + 2 * c);
            if (!g.has(pairs, 2)) return false;
            if (c < sets && !g.has(pairs + 2, 4ull * g.u16(pairs))) return false;
          }
        } else {
          if (!g.has(t, 16)) return false;
          if (!class_def_fine(g, t + g.u16(t + 8)) || !class_def_fine(g, t + g.u16(t + 10))) return false;
          if (!g.has(t + 16, 2ull * g.u16(t + 12) * g.u16(t + 14))) return false;
        }
      }
    }
    return true;
  }
};

}  // namespace

FontCheck check_truetype(const uint8_t* data, size_t size) {
  Checker c;
  c.file = Span{data, size};
  if (c.run()) c.check_optional_tables();
  if (!c.out.problem.empty()) {
    c.out.kern_ok = c.out.gpos_ok = false;
    c.out.glyphs = 0;
  }
  return c.out;
}

}  // namespace engine
