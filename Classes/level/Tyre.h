#pragma once

#include "level/RefillPickup.h"

/// A spare tyre, generated on the ground; a rig collects it and renews the tyres.
class Tyre : public NamedRefill<Tyre, RefillKind::Tyre> {};
