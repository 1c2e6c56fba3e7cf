// SPDX-License-Identifier: GPL-3.0-or-later
// The keys held and the presses latched between two samples.
#include "platform/core/latch.h"

#include <algorithm>

#include "platform/formats/script_reader.h"

namespace platform {
namespace {

bool IsEnter(KeyId key) {
    return key == key::Enter || key == key::KeypadEnter;
}

}  // namespace

// A code that names two keys binds both to the state. The same pair is kept once: binding 0x10 and
// then 0xA0 to one state adds the left Shift a single time. A key may still have several states,
// and then gives them all.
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

// Call it after the game's Bind calls: a later Bind would add a game key back beside the file's. A
// state without labels keeps its bindings, and a second call replaces the labels of the first for
// the states it names.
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
    // 0 means that the label is not known, so it must not match any binding; the place alone
    // decides then.
    if (label != 0)
        for (const KeyBinding& b : labelBindings_)
            if (b.key == label) states |= b.state;
    return states;
}

// The states are latched here, not in Sample, so a key let go before the next sample still counts.
// The label is kept for as long as the key is held, because Sample looks the states up again.
void KeyLatch::Down(KeyId key, bool alt, KeyLabel label) {
    if (key < 0 || key >= kKeyIdCount) return;
    held_[key] = true;
    labels_[key] = label;
    // The key is already marked as held, even when its press is dropped: Sample needs that to see
    // when Enter is let go.
    if (IsEnter(key) && (alt || AltHeld())) enterHeldBack_ = true;
    if (IsEnter(key) && enterHeldBack_) return;
    if (IsEnter(key)) enterPressed_ = true;
    latched_ |= StatesOf(key, label);
}

void KeyLatch::Up(KeyId key) {
    if (key >= 0 && key < kKeyIdCount) held_[key] = false;
}

// Presses already latched stay and reach the next sample; ForgetPresses is what drops those.
void KeyLatch::ReleaseAll() {
    held_.fill(false);
}

// Joins the latched presses with the keys still held, then empties the latch, so a short press
// shows in one sample and a held key in each. It changes state: a second call in the same frame
// would miss the short presses.
unsigned KeyLatch::Sample(bool menu) {
    const bool enterDown = Held(key::Enter) || Held(key::KeypadEnter);
    if (enterHeldBack_ && !enterDown) enterHeldBack_ = false;
    // An Enter that was down before Alt is left out only while Alt is held, as no hold-back was
    // set for it.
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

// Expects Rebind to have run with the same options: only then do the bindings left in keys belong
// to states the file leaves alone, and no state is reported against its own replaced key.
std::vector<std::string> KeysOfTwoStates(const KeyLatch& keys, const Options& options,
                                         const std::string& shown,
                                         KeyLabel (*labelOf)(KeyId key, void* context),
                                         void* context) {
    // The states by the line that set their keys, in the file's order.
    std::vector<int> states;
    for (int state = 0; state < kInputStateCount; ++state)
        if (!options.boundKeys[state].empty()) states.push_back(state);
    std::sort(states.begin(), states.end(),
              [&](int a, int b) { return options.boundKeysLine[a] < options.boundKeysLine[b]; });
    std::vector<std::string> said;
    for (size_t i = 0; i < states.size(); ++i) {
        const int state = states[i];
        const std::vector<int>& labels = options.boundKeys[state];
        for (size_t k = 0; k < labels.size(); ++k) {
            std::string also;
            auto add = [&](int other, const std::string& where) {
                if (!also.empty()) also += " and ";
                also += std::string(kInputStateNames[other].name) + " (" + where + ")";
            };
            for (const KeyBinding& b : keys.Bindings())
                if (labelOf(b.key, context) == labels[k])
                    for (int other = 0; other < kInputStateCount; ++other)
                        if (b.state == 1u << other) add(other, "the game's own key");
            for (size_t j = 0; j < i; ++j) {
                const int other = states[j];
                const std::vector<int>& theirs = options.boundKeys[other];
                if (std::find(theirs.begin(), theirs.end(), labels[k]) != theirs.end())
                    add(other, "line " + std::to_string(options.boundKeysLine[other]));
            }
            if (also.empty()) continue;
            // The names may be fewer than the labels; the message then quotes an empty name.
            const std::string name =
                k < options.boundKeyNames[state].size() ? options.boundKeyNames[state][k] : "";
            said.push_back(shown + ":" + std::to_string(options.boundKeysLine[state]) + ": " +
                           kInputStateNames[state].name + " is bound to " +
                           QuoteForMessage(name, 24) + ", which is also the key of " + also +
                           "; the key gives both");
        }
    }
    return said;
}

// The bindings go too, so Bind and Rebind must run again before a key gives a state.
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
