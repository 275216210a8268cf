// Reference counting: the out-of-line parts, so every Ref shares one vtable home.
#include "engine/Ref.h"

namespace engine {

Ref::~Ref() = default;

void Ref::release()
{
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

} // namespace engine
