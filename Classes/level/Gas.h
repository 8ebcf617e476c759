#pragma once

#include "level/RefillPickup.h"

/// A fuel can, generated on the ground; a rig collects it and refills the fuel.
class Gas : public NamedRefill<Gas, RefillKind::Gas> {};
