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

void KeyLatch::Rebind(const std::array<std::vector<int>, kInputStateCount>& labelsOfStates) {
    for (int state = 0; state < kInputStateCount; ++state) {
        const std::vector<int>& labels = labelsOfStates[state];
        if (labels.empty()) continue;
        const unsigned bit = 1u << state;
        std::erase_if(bindings_, [&](const KeyBinding& b) { return b.state == bit; });
        std::erase_if(labelBindings_, [&](const KeyBinding& b) { return b.state == bit; });
        for (int label : labels) labelBindings_.push_back({label, bit});
    }
}

unsigned KeyLatch::StatesOf(KeyId key, KeyLabel label) const {
    unsigned states = 0;
    for (const KeyBinding& b : bindings_)
        if (b.key == key) states |= b.state;
    if (label != 0)
        for (const KeyBinding& b : labelBindings_)
            if (b.key == label) states |= b.state;
    return states;
}

void KeyLatch::Down(KeyId key, bool alt, KeyLabel label) {
    if (key < 0 || key >= kKeyIdCount) return;
    held_[key] = true;
    labels_[key] = label;
    if (IsEnter(key) && (alt || AltHeld())) enterHeldBack_ = true;
    if (IsEnter(key) && enterHeldBack_) return;
    if (IsEnter(key)) enterPressed_ = true;
    latched_ |= StatesOf(key, label);
}

void KeyLatch::Up(KeyId key) {
    if (key >= 0 && key < kKeyIdCount) held_[key] = false;
}

void KeyLatch::ReleaseAll() {
    held_.fill(false);
}

unsigned KeyLatch::Sample(bool menu) {
    const bool enterDown = Held(key::Enter) || Held(key::KeypadEnter);
    if (enterHeldBack_ && !enterDown) enterHeldBack_ = false;
    const bool skipEnter = enterHeldBack_ || AltHeld();
    unsigned states = latched_;
    bool enter = enterPressed_;
    for (KeyId key = 0; key < kKeyIdCount; ++key) {
        if (!held_[key] || (skipEnter && IsEnter(key))) continue;
        states |= StatesOf(key, labels_[key]);
        enter = enter || IsEnter(key);
    }
    if (menu && enter) states |= inBomb;
    latched_ = 0;
    enterPressed_ = false;
    return states;
}

void KeyLatch::Reset() {
    bindings_.clear();
    labelBindings_.clear();
    held_.fill(false);
    labels_.fill(0);
    enterHeldBack_ = false;
    enterPressed_ = false;
    latched_ = 0;
}

}  // namespace platform
