#pragma once
// The pieces of the screens' scene data, shared by the files that build them.
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {
class UImanager;
class inthepanelpause;
}  // namespace game

namespace game::level {

// Colours of the screens.
inline constexpr glm::vec4 kInk{0.07f, 0.09f, 0.19f, 0.94f};
inline constexpr glm::vec4 kCard{0.13f, 0.16f, 0.32f, 0.97f};
inline constexpr glm::vec4 kGreen{0.18f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.56f, 0.12f, 1.0f};
inline constexpr glm::vec4 kBlue{0.2f, 0.5f, 0.95f, 1.0f};
inline constexpr glm::vec4 kRed{0.9f, 0.28f, 0.3f, 1.0f};
inline constexpr glm::vec4 kGold{1.0f, 0.85f, 0.3f, 1.0f};
inline constexpr glm::vec4 kSoft{0.8f, 0.85f, 1.0f, 1.0f};

// Every button of the screens clicks.
void on_tap(engine::Button* b, std::function<void()> action);

// The sound player with its eleven sources.
engine::GameObject* build_sound_player();
// The story text that rises over the loading screen.
engine::GameObject* build_intro_text(engine::GameObject* parent);
// The intro scenery at the start line: the parked train, the waiting inspector, passing trains.
void build_intro_scenery();
// The title scene's own pieces.
void build_splash_scene();
void build_title_scene();

}  // namespace game::level
