/*
 * Hands out class ids and keeps two tables indexed by them: the filed class descriptions and the
 * learnt answers, which is() reads before it falls back to learn().
 */
#include "engine/core/TypeIds.hpp"

#include <unordered_map>

namespace candy {

std::vector<std::vector<std::int8_t>> TypeIds::relation_;
std::vector<const ClassInfo*> TypeIds::registered_;

namespace {
std::unordered_map<std::type_index, TypeId>& ids() {
    static std::unordered_map<std::type_index, TypeId> table;
    return table;
}
} // namespace

TypeId TypeIds::of(std::type_index type) {
    auto& table = ids();
    auto it = table.find(type);
    if (it != table.end()) return it->second;
    // Ids count from 1, since 0 is kNone: the first class gets 1, the second 2.
    const TypeId id = static_cast<TypeId>(table.size() + 1);
    table.emplace(type, id);
    return id;
}

const ClassInfo* TypeIds::registered(TypeId id) {
    return id < registered_.size() ? registered_[id] : nullptr;
}

void TypeIds::fileRegistered(TypeId id, const ClassInfo* info) {
    if (registered_.size() <= id) registered_.resize(id + 1, nullptr);
    registered_[id] = info;
}

bool TypeIds::learn(TypeId own, TypeId query, bool answer) {
    if (relation_.size() <= own) relation_.resize(own + 1);
    auto& row = relation_[own];
    // Rows grow only as far as asked; is() takes an id past the end as unknown.
    if (row.size() <= query) row.resize(query + 1, 0);
    row[query] = answer ? 1 : -1;
    return answer;
}

} // namespace candy
