#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace hb {

// A list of listeners called in the order they were added. A listener may add or remove
// listeners, or invoke the event again: each Invoke calls the listeners present when it
// began. Invoking copies the list, so events are for user actions (a click, a typed
// character), not for anything that fires every frame.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        entries_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace hb
