#pragma once
// Values kept by key within a budget of bytes: the least recently used go first when a new one
// needs room. The caches of decoded pictures and parsed scene files keep their contents here.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace candy {

template <class V> class SizedLru {
  public:
    // The value kept under `key`, now the most recently used; null when none is.
    V* find(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        ages_.splice(ages_.begin(), ages_, it->second.age);
        return &it->second.value;
    }
    // Keeps `value`, of `size` bytes, under `key` in place of any value kept there, making room
    // within `budget`. Null, keeping nothing new, when it alone passes the budget.
    V* keep(const std::string& key, V value, std::size_t size, std::size_t budget) {
        erase(key);
        if (size > budget) return nullptr;
        while (bytes_ + size > budget && !ages_.empty())
            erase(ages_.back());
        ages_.push_front(key);
        Entry& e = entries_[key];
        e.value = std::move(value);
        e.size = size;
        e.age = ages_.begin();
        bytes_ += size;
        return &e.value;
    }
    void erase(const std::string& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return;
        bytes_ -= it->second.size;
        ages_.erase(it->second.age);
        entries_.erase(it);
    }
    std::size_t bytes() const { return bytes_; }

  private:
    struct Entry {
        V value{};
        std::size_t size = 0;
        std::list<std::string>::iterator age;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> ages_; // most recently used first
    std::size_t bytes_ = 0;
};

} // namespace candy
