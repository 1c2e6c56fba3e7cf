// The keys held and the presses latched between two samples.
#include "platform/core/latch.h"

#include <algorithm>

namespace platform {
namespace {

bool IsEnter(KeyId key) {
    return key == key::Enter || key == key::KeypadEnter;
}

}  // namespace

void KeyLatch::Bind(unsigned state, int virtualKey) {
    KeyId keys[2];
    const int count = KeysOfVirtualKey(virtualKey, keys);
    for (int i = 0; i < count; ++i) {
        const KeyBinding binding{keys[i], state};
        const bool known = std::any_of(
            bindings_.begin(), bindings_.end(),
            [&](const KeyBinding& b) { return b.key == binding.key && b.state == binding.state; });
        if (!known) bindings_.push_back(binding);
    }
}

void KeyLatch::Rebind(const std::array<std::vector<int>, kInputStateCount>& keysOfStates) {
    for (int state = 0; state < kInputStateCount; ++state) {
        const std::vector<int>& keys = keysOfStates[state];
        if (keys.empty()) continue;
        const unsigned bit = 1u << state;
        std::erase_if(bindings_, [&](const KeyBinding& b) { return b.state == bit; });
        for (int key : keys) bindings_.push_back({key, bit});
    }
}

void KeyLatch::Down(KeyId key, bool alt) {
    if (key < 0 || key >= kKeyIdCount) return;
    held_[key] = true;
    if (IsEnter(key) && (alt || AltHeld())) enterHeldBack_ = true;
    if (IsEnter(key) && enterHeldBack_) return;
    for (const KeyBinding& b : bindings_)
        if (b.key == key) latched_ |= b.state;
}

void KeyLatch::Up(KeyId key) {
    if (key >= 0 && key < kKeyIdCount) held_[key] = false;
}

void KeyLatch::ReleaseAll() {
    held_.fill(false);
}

unsigned KeyLatch::Sample() {
    const bool enterDown = Held(key::Enter) || Held(key::KeypadEnter);
    if (enterHeldBack_ && !enterDown) enterHeldBack_ = false;
    const bool skipEnter = enterHeldBack_ || AltHeld();
    unsigned states = latched_;
    for (const KeyBinding& b : bindings_) {
        if (!Held(b.key) || (skipEnter && IsEnter(b.key))) continue;
        states |= b.state;
    }
    latched_ = 0;
    return states;
}

void KeyLatch::Reset() {
    bindings_.clear();
    held_.fill(false);
    enterHeldBack_ = false;
    latched_ = 0;
}

}  // namespace platform
