// The clear item and special item record.
#include "Classes/ClearItem.h"

engine::RefPtr<ClearItem> ClearItem::create() { return engine::makeRef<ClearItem>(); }

ClearItem::~ClearItem() = default;
