// SPDX-License-Identifier: GPL-3.0-or-later
// Inside the platform: the keys held and the presses between two samples,
// the same on every back-end. A back-end reports each key going down and up
// by its place (keys.h), with its label when it knows it; a key pressed and
// let go between two frames still reaches the next frame. The game's keys
// are places; the settings file's are labels. In the menu Enter confirms
// whatever the bindings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/keys.h"
#include "platform/input.h"
#include "platform/system.h"

namespace platform {

class KeyLatch;

// What to say of the settings file's keys that give two states: one message
// for each line that binds a key another state has too (the game's own key
// of a state the file leaves alone, or one that an earlier line binds), in
// the file's order, naming the file (`shown`), the line and the key.
// `labelOf` gives the label of a place on the player's layout.
std::vector<std::string> KeysOfTwoStates(const KeyLatch& keys, const Options& options,
                                         const std::string& shown,
                                         KeyLabel (*labelOf)(KeyId key, void* context),
                                         void* context);

class KeyLatch {
   public:
    // Binds a virtual-key code of the game's key table to a state bit.
    void Bind(unsigned state, int virtualKey);
    // The settings file's keys (labels) replace the game's for their states.
    void Rebind(const std::array<std::vector<int>, kInputStateCount>& labelsOfStates);
    // The game's keys that are left, by place, and the settings file's, by label.
    const std::vector<KeyBinding>& Bindings() const { return bindings_; }
    const std::vector<KeyBinding>& LabelBindings() const { return labelBindings_; }

    // A key went down (not a repeat; `alt`: the device says Alt is held) or
    // up. Enter does not count while Alt is held (Alt+Enter switches full
    // screen) nor, after such a switch, until Enter has been let go.
    void Down(KeyId key, bool alt, KeyLabel label = 0);
    void Up(KeyId key);
    // Every key counts as up (the keyboard went elsewhere).
    void ReleaseAll();
    // Presses made while the window is in the background count for nothing.
    void ForgetPresses() {
        latched_ = 0;
        enterPressed_ = false;
    }

    // The states of the held keys and of every press since the last sample,
    // even if let go already. In the menu Enter (and the keypad's) also
    // gives the bomb's state, which confirms there, whatever is bound.
    unsigned Sample(bool menu = false);

    // Back to no bindings, nothing held.
    void Reset();

   private:
    bool Held(KeyId key) const { return key >= 0 && key < kKeyIdCount && held_[key]; }
    // The states a key gives, by its place and by its label.
    unsigned StatesOf(KeyId key, KeyLabel label) const;
    bool AltHeld() const { return Held(key::LeftAlt) || Held(key::RightAlt); }

    std::vector<KeyBinding> bindings_;
    std::vector<KeyBinding> labelBindings_;
    std::array<bool, kKeyIdCount> held_{};
    std::array<KeyLabel, kKeyIdCount> labels_{};  // of each key held, as it went down
    bool enterHeldBack_ = false;
    bool enterPressed_ = false;  // since the last sample
    unsigned latched_ = 0;
};

}  // namespace platform
