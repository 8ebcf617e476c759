#pragma once

#include "level/RefillPickup.h"

/// A fuel pickup placed in the level drawing; only the plain vehicle collects it, and it refills
/// the fuel.
class Fruit : public NamedRefill<Fruit, RefillKind::Fruit> {};
