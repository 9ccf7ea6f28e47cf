// quillo: the game's executable.
#include <iostream>

#include "engine/platform/driver.h"
#include "engine/platform/options.h"
#include "engine/platform/page.h"
#include "game/autoplay/hooks.h"
#include "game/game.h"
#include "game/screens/UImanager.h"
#include "game/screens/pad_menu.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
  // A page has no command line: unless its shell passed arguments, the address's parameters are
  // the options, and a wrong one is logged and the game plays as if there were none.
  if (args.empty()) args = engine::page::arguments_from_query(engine::page::query());
  if (const engine::ParseResult p = engine::parse_options(args); !p.error.empty()) {
    std::cerr << "quillo: page parameters ignored: " << p.error << "\n";
    args.clear();
  }
#endif
  const engine::ParseResult parsed = engine::parse_options(args);
  if (!parsed.error.empty()) {
    std::cerr << "quillo: " << parsed.error << "\n" << engine::usage();
    return 2;
  }
  const engine::Options& o = parsed.options;
  if (o.show_help) {
    std::cout << engine::usage();
    return 0;
  }
  if (o.show_version) {
    std::cout << "quillo " << QUILLO_VERSION << "\n";
    return 0;
  }
  game::UImanager::show_fps = o.show_fps;
  engine::GameHooks hooks;
  hooks.setup = game::register_game;
  hooks.valid_store_key = game::is_store_key;
  hooks.text_store_key = game::is_text_store_key;
  hooks.store_value_problem = game::store_value_problem;
  hooks.first_scene = game::first_scene();
  hooks.pad_menu = game::pad_menu();
  game::autoplay::install_hooks(hooks);
  return engine::run(o, hooks);
}
