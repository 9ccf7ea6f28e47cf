/*
 * Builds the state machine that picks the runner's pose from boolean flags and hands the same
 * read-only copy to every caller. Its transitions may start from any state and stand in order of
 * priority: action flags first, then riding and running, with idle last. Two small helpers keep
 * the table short, one filling in a plain transition and one spelling out which flags must be
 * down.
 */
#include "game/level/runner_anim.h"

#include <initializer_list>
#include <string>

#include "engine/anim/humanoid.h"

namespace game::level {

namespace {

using engine::AnimCondition;
using engine::AnimTransition;

// Flags that each take the body over; while one is up, plain running waits.
constexpr const char* kActions[] = {"die",  "cash",          "bay",         "flylong",   "nam",      "downhavevan",
                                    "jump", "muvinftoright", "muvingtolef", "phaitruot", "traitruot"};

AnimTransition to(const char* state, std::initializer_list<AnimCondition> when, float blend = 0.1f) {
  AnimTransition t;
  t.from = "*";
  t.to = state;
  t.when = when;
  t.blend = blend;
  return t;
}

// Appends a "must be false" entry for each of the eleven action flags to the conditions given, so
// riding, with two of its own, ends up with thirteen. A flag left out of that table would not hold
// riding or running back.
std::vector<AnimCondition> none_of_the_actions(std::initializer_list<AnimCondition> plus) {
  std::vector<AnimCondition> c(plus);
  for (const char* f : kActions) c.push_back({f, false});
  return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> runner_controller() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimLayer base;
    for (const char* pose :
         {"idle", "run", "jump", "roll", "side_left", "side_right", "fall", "caught", "fly", "ride"}) {
      base.states.push_back(engine::humanoid::state(pose));
    }
    base.entry = "idle";
    // First match wins: a crash beats a flight, a flight beats a roll, a roll beats a jump.
    base.transitions = {
        to("fall", {{"die", true}}, 0.08f),
        to("caught", {{"cash", true}}),
        to("fly", {{"bay", true}}, 0.2f),
        to("fly", {{"flylong", true}}, 0.2f),
        to("roll", {{"nam", true}}, 0.06f),
        to("roll", {{"downhavevan", true}}, 0.06f),
        to("jump", {{"jump", true}}, 0.06f),
        to("side_right", {{"muvinftoright", true}}, 0.05f),
        to("side_left", {{"muvingtolef", true}}, 0.05f),
        to("side_right", {{"phaitruot", true}}, 0.05f),
        to("side_left", {{"traitruot", true}}, 0.05f),
    };
    AnimTransition ride;
    ride.from = "*";
    ride.to = "ride";
    // Riding wants van up and running wants it down, so with play up and no action flag raised
    // exactly one of the two matches.
    ride.when = none_of_the_actions({{"van", true}, {"play", true}});
    ride.blend = 0.15f;
    base.transitions.push_back(ride);
    AnimTransition run;
    run.from = "*";
    run.to = "run";
    run.when = none_of_the_actions({{"play", true}, {"van", false}});
    run.blend = 0.12f;
    base.transitions.push_back(run);
    base.transitions.push_back(to("idle", {{"play", false}, {"die", false}, {"cash", false}}, 0.25f));
    c->layers.push_back(std::move(base));
    return c;
  }();
  return controller;
}

}  // namespace game::level
