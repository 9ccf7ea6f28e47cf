// In its own executable: the damaged fonts fill the shared glyph atlas, which other text tests read.
// Damaged font files: every one is refused with a reason (or read safely), none crashes, and the
// game's own fonts keep their kerning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/font_check.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> bytes_of(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontCheck, TheGamesFontsPassWithTheirKerning) {
  for (const char* path : {kDejaVu, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    const auto data = bytes_of(path);
    ASSERT_FALSE(data.empty()) << path;
    const engine::FontCheck c = engine::check_truetype(data.data(), data.size());
    EXPECT_EQ(c.problem, "") << path;
    EXPECT_TRUE(c.kern_ok) << path;
    EXPECT_TRUE(c.gpos_ok) << path;
    EXPECT_GT(c.glyphs, 1000) << path;
  }
}

// A truncated file crashed the reader; every cut is now a reason.
TEST(FontCheck, ATruncatedFontIsRefusedAtEveryLength) {
  const auto full = bytes_of(kDejaVu);
  ASSERT_FALSE(full.empty());
  std::vector<size_t> cuts = {0, 1, 11, 12, 100, 400};
  for (size_t k = 1; k < 64; ++k) cuts.push_back(full.size() * k / 64);
  cuts.push_back(full.size() - 1);
  for (size_t n : cuts) {
    const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    std::string problem;
    EXPECT_EQ(engine::Font::from_bytes(cut, problem), nullptr) << n << " bytes";
    EXPECT_FALSE(problem.empty()) << n << " bytes";
  }
}

// Damage anywhere in a table: refused, or read without touching a byte outside the file (the
// sanitizer build checks the second).
TEST(FontCheck, ScrambledBytesAreRefusedOrReadSafely) {
  const auto full = bytes_of(kDejaVu);
  ASSERT_FALSE(full.empty());
  std::mt19937 rng(7);
  int refused = 0;
  for (int round = 0; round < 40; ++round) {
    auto damaged = full;
    // The front holds the directory and the small tables every read starts from.
    const size_t span = round % 2 == 0 ? 4096 : damaged.size();
    for (int k = 0; k < 8; ++k) damaged[rng() % span] = static_cast<uint8_t>(rng());
    std::string problem;
    auto font = engine::Font::from_bytes(damaged, problem);
    if (!font) {
      ++refused;
      EXPECT_FALSE(problem.empty());
      continue;
    }
    for (uint32_t cp : {65u, 0x416u, 0x4E00u, 0x1F600u}) font->glyph(cp);
    font->kerning('A', 'V');
  }
  EXPECT_GT(refused, 0);
}

TEST(FontCheck, AFolderOrAMissingFileIsLoggedAndTheGameGoesOn) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "half.ttf", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes_of(kDejaVu).data()), 5000);
  for (const std::string& path :
       {dir.str(), dir.str() + "/none.ttf", dir.str() + "/half.ttf", std::string("/dev/zero")}) {
    engine::log::clear_recent();
    EXPECT_EQ(engine::Font::load(path), nullptr) << path;
    EXPECT_TRUE(engine::log::recent_contains("font '" + path + "' could not be read")) << path;
  }
}

}  // namespace
