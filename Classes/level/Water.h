#pragma once

#include "level/RefillPickup.h"

/// A water container, generated on the ground; a rig collects it and refills the radiator.
class Water : public NamedRefill<Water, RefillKind::Water> {};
