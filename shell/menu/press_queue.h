#pragma once

#include <array>
#include <cstddef>
#include <mutex>

// Presses taken one input event at a time. The input library reports what went down since
// its previous read, so two presses of Down, or Down and Return, that reach it in one pump of
// SDL's events would read as one press, or as Down alone. While the menu listens, its own
// watch reads the library after every single input event: SDL calls its event watches in the
// order they were added, and this one is added after the library's (watchMenuPresses), so the
// library has already taken the event. The actions wait here in the order they came. The watch
// runs on whichever thread pushed or pumped the event, hence the lock.
class PressQueue {
  public:
    void push(int action) {
        std::lock_guard guard(lock);
        if (count < actions.size()) {
            actions[(first + count) % actions.size()] = action;
            ++count;
        }
    }
    bool pop(int* action) {
        std::lock_guard guard(lock);
        if (count == 0) {
            return false;
        }
        *action = actions[first];
        first = (first + 1) % actions.size();
        --count;
        return true;
    }
    bool empty() {
        std::lock_guard guard(lock);
        return count == 0;
    }

  private:
    std::mutex lock;
    std::array<int, 64> actions{};
    std::size_t first = 0;
    std::size_t count = 0;
};
