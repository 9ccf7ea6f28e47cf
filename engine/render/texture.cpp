/*
 * Keeps a picture's pixels together with the record of which rows changed, lets several pictures
 * share one atlas, and writes finished frames out as PNG. Edits only mark rows and raise a
 * revision here; no pixels are sent to GL in this code.
 */
#include "engine/render/texture.h"

// The library is third-party code; its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl.h"

namespace engine {

Texture::Texture(int width, int height, int channels, std::vector<uint8_t> pixels)
    : width_(width), height_(height), channels_(channels == 1 ? 1 : 4), pixels_(pixels.begin(), pixels.end()) {
  // Short or missing data is filled up with zeros and surplus data is cut, so the buffer always
  // matches the size.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_));
  if (!pixels.empty()) rows_used_ = height_;
}

void Texture::changed(int row_from, int row_to) {
  row_from = std::clamp(row_from, 0, height_);
  row_to = std::clamp(row_to, row_from, height_);
  ++revision_;
  rows_used_ = std::max(rows_used_, row_to);
  // An empty range is replaced, not merged, or its zeros would stretch the new one back to row 0.
  // Otherwise the two are joined: rows 10 to 20 and then 40 to 50 give 10 to 50.
  if (gpu.dirty_from >= gpu.dirty_to) {
    gpu.dirty_from = row_from;
    gpu.dirty_to = row_to;
  } else {
    gpu.dirty_from = std::min(gpu.dirty_from, row_from);
    gpu.dirty_to = std::max(gpu.dirty_to, row_to);
  }
}

// The atlas must hold its own pixels, because base() follows just one link.
std::shared_ptr<Texture> Texture::region(std::shared_ptr<Texture> atlas, int x, int y, int w, int h) {
  if (!atlas) return nullptr;
  // Built as 0 by 0 so that it allocates no pixels of its own; the real size is set afterwards.
  auto t = std::make_shared<Texture>(0, 0, atlas->channels());
  t->width_ = w;
  t->height_ = h;
  // In an atlas 256 wide, x = 64 and w = 32 give u from 0.25 to 0.375.
  const float iw = 1.0f / static_cast<float>(atlas->width()), ih = 1.0f / static_cast<float>(atlas->height());
  t->uv_rect_ = {static_cast<float>(x) * iw, static_cast<float>(y) * ih, static_cast<float>(x + w) * iw,
                 static_cast<float>(y + h) * ih};
  t->atlas_ = std::move(atlas);
  return t;
}

Texture::~Texture() {
  // The id means something only in the context that made it; in a later one the same number could
  // belong to another texture.
  if (gpu.context != 0 && gpu.context == gl::context_serial()) glDeleteTextures(1, &gpu.id);
}

bool write_png(const std::string& path, const Picture& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    log::error("screenshot '{}' not written: the picture is empty", path);
    return false;
  }
  // Encoded in memory, then written with every error checked: stb's own file writer reports
  // success on a full disk.
  std::vector<unsigned char> png;
  auto append = [](void* to, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(to);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    log::error("screenshot '{}' could not be encoded", path);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log::error("screenshot '{}' could not be written ({})", path, std::strerror(errno));
    return false;
  }
  const bool wrote = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
  // Saved at once, since fclose may overwrite errno.
  const int err = errno;
  // fclose comes first in the test so that the file is closed even after a failed write.
  if (std::fclose(f) != 0 || !wrote) {
    log::error("screenshot '{}' could not be written ({})", path, std::strerror(wrote ? errno : err));
    return false;
  }
  return true;
}

}  // namespace engine
