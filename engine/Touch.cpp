// Touches: creation and movement.
#include "engine/Touch.h"

namespace engine {

RefPtr<Touch> Touch::create(int id, const Point& location) { return RefPtr<Touch>(new Touch(id, location)); }

void Touch::setLocation(const Point& location)
{
    previous_ = location_;
    location_ = location;
}

} // namespace engine
