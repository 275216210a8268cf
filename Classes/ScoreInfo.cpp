// The stored best score record.
#include "Classes/ScoreInfo.h"

engine::RefPtr<ScoreInfo> ScoreInfo::create() { return engine::makeRef<ScoreInfo>(); }

ScoreInfo::~ScoreInfo() = default;
