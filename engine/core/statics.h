// Process-wide values that must start over when the game restarts without a new process (the
// scenario runner's `restart` and the start of each scenario file). Every such static is a
// Static<T>, which registers itself in one list; reset_statics() puts each back to the value it
// was declared with. Use it for the game's singletons' instances and the play selection.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class StaticList {
public:
    static StaticList& instance();
    void add(std::function<void()> reset) { resets_.push_back(std::move(reset)); }
    void reset_all() {
        for (auto& reset : resets_) reset();
    }

private:
    std::vector<std::function<void()>> resets_;
};

inline void reset_statics() {
    StaticList::instance().reset_all();
}

template <class T>
class Static {
public:
    explicit Static(T initial) : value_(initial), initial_(std::move(initial)) {
        StaticList::instance().add([this] { value_ = initial_; });
    }
    Static(const Static&) = delete;
    Static& operator=(const Static&) = delete;

    Static& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    T* operator->() { return &value_; }
    Static& operator++() {
        ++value_;
        return *this;
    }
    Static& operator+=(const T& d) {
        value_ += d;
        return *this;
    }

private:
    T value_;
    T initial_;
};

}  // namespace engine
