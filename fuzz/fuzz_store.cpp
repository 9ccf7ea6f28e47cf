// A progress.db as found on disk: opened (checked, moved aside or restored), read, written and
// flushed, then opened again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/store.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::quiet();
  namespace fs = std::filesystem;
  const fs::path dir = fuzz_support::scratch("store");
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const std::string path = engine::Store::path_in(dir.string());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    engine::Store s(path);
    for (const std::string& k : s.keys()) {
      s.get_int(k);
      s.get_string(k);
    }
    s.set_int("coin", s.get_int("coin") + 1);
    s.set_string("nowcharacter", "nvgirl");
    s.flush();
  }
  engine::Store again(path);
  again.keys();
  return 0;
}
