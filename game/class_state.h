#pragma once
// Every class-level (static) value of the game, back to how the program started.
//
// Class-level values live with their classes and keep their values for the life of the process:
// a scene load leaves them as they are, so nothing in the game ever calls this. It exists for
// programs that play many games in one process (the tests), which call it before and after each.
//
// A new class-level value goes in the list in class_state.cpp, and only there.
namespace game {

void reset_class_state();

}  // namespace game
