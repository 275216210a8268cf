// How each special pig looks when it appears, in one table.
#include "Classes/SpecialLook.h"

namespace {

const SpecialLook kLooks[] = {
    {kBlockInoshishi, "pig_line.png", "TrainSmokeLR.mp3", {"TrainSmoke_L.plist", "TrainSmoke_R.plist"}, true, true},
    {kBlockBomb, "pig_bom.png", "drum1.mp3", {"Smoke01.plist", nullptr}, false, false},
    {kBlockKinchoki, "pig_sp.png", "shine01.mp3", {"Flower01.plist", "Star01.plist"}, false, false},
};

} // namespace

const SpecialLook* specialLook(kBlock kind)
{
    for (const SpecialLook& look : kLooks) {
        if (look.kind == kind) {
            return &look;
        }
    }
    return nullptr;
}
