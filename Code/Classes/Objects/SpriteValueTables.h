#pragma once

#include "Objects/AnimatableParameterTable.h"
#include "Objects/SpriteValueTable.h"

#include <array>

// The per-frame values of a sprite's 76 parameters: table i holds parameter i by sprite-local frame.
// Owned by the sprite; the object reads a frame beyond a table's end as the table's last entry, so a
// parameter that keeps one value over the sprite has a table of one entry.
using SpriteValueTables = std::array<SpriteValueTable, AnimatableParameterTable::kParameterCount>;
