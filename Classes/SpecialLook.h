// How each special pig looks when it appears: its picture, its sound and its particles, in one table.
#pragma once

#include "Classes/BlockKind.h"

struct SpecialLook {
    kBlock kind;
    const char* frame;      // the block's picture
    const char* sound;      // played as it appears
    const char* effects[2]; // particles on the block, null where there is none
    bool lowEffects;        // the particles sit 5 points (times the UI scale) below the centre
    bool raised;            // the block is lifted above its neighbours on the board
};

// The look of a special kind (boar, big black pig, golden pot); null for any other kind.
const SpecialLook* specialLook(kBlock kind);
