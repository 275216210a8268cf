// Board vocabulary shared by the puzzle, the stage catalogue and the layout tables: block kinds, removal reasons,
// cells.
#pragma once

// What stands in a cell: seven plain pigs, three specials, three obstacles.
enum kBlock {
    kBlockPig1 = 0,
    kBlockPig2,
    kBlockPig3,
    kBlockPig4,
    kBlockPig5,
    kBlockPig6,
    kBlockPig7,
    kBlockInoshishi, // boar: clears a row or a column
    kBlockBomb,      // big black pig: clears the square around it
    kBlockKinchoki,  // golden pot: clears every pig of one kind
    kBlockUnchi,     // poop
    kBlockInfl,      // flu pig
    kBlockOldpig,    // old pig
};

// Why a block was hit; for a boar it also tells which way it runs when it fires.
enum kRemove {
    kRemoveNone = 0,
    kRemoveVertical,
    kRemoveHorizontal,
    kRemoveBomb,
};

// A board cell: x is the column from the left, y the row from the bottom.
struct PositionIndex {
    int x;
    int y;
};
