#include "flow/IdleWatch.hpp"

#include "engine/scene/ClassRegistry.hpp"

#include <cmath>

namespace candy {

void IdleWatch::bind(ClassBuilder<IdleWatch>& c) {
    c.field("component", &IdleWatch::component);
    c.field("field", &IdleWatch::field);
    c.field("value", &IdleWatch::value);
    c.field("differs", &IdleWatch::differs);
}

std::string IdleWatch::problem() const {
    const Behaviour* b = component.get();
    if (!b) return "component: expected a component reference \"#id/ClassName\"";
    const ClassInfo* info = b->classInfo();
    if (!info) return "component: expected a registered component";
    PropertyKey key;
    key.property = AnimProperty::Field;
    key.component = info->name;
    key.field = field;
    std::string why;
    if (propertyShape(key, &why).size == 0) return "field: " + why;
    return {};
}

bool IdleWatchReader::bind(const IdleWatch& watch) {
    Behaviour* b = watch.component.get();
    if (!b || !b->classInfo()) return false;
    PropertyKey key;
    key.property = AnimProperty::Field;
    key.component = b->classInfo()->name;
    key.field = watch.field;
    return binding_.bind(b->node(), key);
}

float IdleWatchReader::read() const {
    float v[4] = {0, 0, 0, 0};
    if (binding_.alive()) binding_.read(v);
    return v[0];
}

bool IdleWatchReader::holds(const IdleWatch& watch) const {
    const bool same = std::fabs(read() - watch.value) <= 1e-4f;
    return same != watch.differs;
}

} // namespace candy
