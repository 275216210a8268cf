// The story line record.
#include "Classes/StoryInfo.h"

engine::RefPtr<StoryInfo> StoryInfo::create() { return engine::makeRef<StoryInfo>(); }

StoryInfo::~StoryInfo() = default;
