#pragma once
// Pictures the UI draws: icons painted in code, the font atlas, anything made at run time.
// Pixels live on the CPU; the renderer uploads them on first use and again after a change.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// Memory for pixels that starts zero without being written: a large picture's untouched rows
// (the free part of an atlas) then take no room in the process until something is drawn there.
template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  // Growing the vector leaves the new elements as calloc gave them (zero) instead of writing.
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

class Texture {
 public:
  // `channels` is 1 (coverage, the font atlas) or 4 (RGBA, straight alpha).
  Texture(int width, int height, int channels, std::vector<uint8_t> pixels = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A part of `atlas` (pixels x, y from the top-left, w by h): drawn from the atlas's pixels,
  // so pictures that share one atlas share one draw.
  static std::shared_ptr<Texture> region(std::shared_ptr<Texture> atlas, int x, int y, int w, int h);
  // The texture that holds the pixels: this one, or the atlas of a region.
  const Texture* base() const { return atlas_ ? atlas_.get() : this; }
  // Where this picture lies in base(): u0, v0 (top-left) and u1, v1.
  glm::vec4 uv_rect() const { return uv_rect_; }

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }
  using Pixels = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;
  const Pixels& pixels() const { return pixels_; }
  // Edit in place, then call changed() so the next frame uploads the new pixels; changed(from,
  // to) when only rows [from, to) were edited: only those go up again.
  Pixels& edit_pixels() { return pixels_; }
  void changed() { changed(0, height_); }
  void changed(int row_from, int row_to);
  uint64_t revision() const { return revision_; }
  // Rows [0, rows_used()) have ever been edited; the rest are still zero.
  int rows_used() const { return rows_used_; }

  struct Gpu {
    unsigned id = 0;
    uint64_t context = 0;
    uint64_t revision = 0;
    // Rows edited since the last upload, [dirty_from, dirty_to).
    int dirty_from = 0, dirty_to = 0;
  };
  mutable Gpu gpu;

 private:
  int width_, height_, channels_;
  Pixels pixels_;
  int rows_used_ = 0;
  uint64_t revision_ = 1;
  std::shared_ptr<Texture> atlas_;
  glm::vec4 uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

using TextureHandle = std::shared_ptr<Texture>;

// An RGBA picture, rows from the top (the way PNG files keep them).
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Reads a pixel with (0, 0) at the bottom-left, the way the screen and the UI count.
  const uint8_t* at_bottom_left(int x, int y) const {
    return &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
};

// Writes the picture as PNG; false (and a log line) when the file cannot be written.
bool write_png(const std::string& path, const Picture& image);

}  // namespace engine
