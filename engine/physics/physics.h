#pragma once
// Everything game code needs for physics: the world, bodies, colliders and contacts.
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
