// The stage record and the mapping of its stored clear method.
#include "Classes/StageInfo.h"

engine::RefPtr<StageInfo> StageInfo::create() { return engine::makeRef<StageInfo>(); }

kClearMethod StageInfo::clearMethodFromColumn(int value)
{
    switch (value) {
    case kClearMethodOri:
    case kClearMethodDelPig:
    case kClearMethodFence:
        return static_cast<kClearMethod>(value);
    default:
        return kClearMethodScore;
    }
}

StageInfo::~StageInfo() = default;
