// Inside the platform: the keys held and the presses between two samples,
// the same on every back-end. A back-end reports each key going down and up
// by its place (keys.h); a key pressed and let go between two frames still
// reaches the next frame, as does a gamepad button tapped as quickly.
#pragma once

#include <array>
#include <vector>

#include "platform/core/keys.h"
#include "platform/input.h"

namespace platform {

class KeyLatch {
   public:
    // Binds a virtual-key code of the game's key table to a state bit.
    void Bind(unsigned state, int virtualKey);
    // The settings file's keys (key ids) replace the game's for their states.
    void Rebind(const std::array<std::vector<int>, kInputStateCount>& keysOfStates);
    const std::vector<KeyBinding>& Bindings() const { return bindings_; }

    // A key went down (not a repeat; `alt`: the device says Alt is held) or
    // up. Enter does not count while Alt is held (Alt+Enter switches full
    // screen) nor, after such a switch, until Enter has been let go.
    void Down(KeyId key, bool alt);
    void Up(KeyId key);
    // Every key counts as up (the keyboard went elsewhere).
    void ReleaseAll();
    // Presses made while the window is in the background count for nothing.
    void ForgetPresses() { latched_ = 0; }

    // The states of the held keys and of every press since the last sample,
    // even if let go already.
    unsigned Sample();

    // Back to no bindings, nothing held.
    void Reset();

   private:
    bool Held(KeyId key) const { return key >= 0 && key < kKeyIdCount && held_[key]; }
    bool AltHeld() const { return Held(key::LeftAlt) || Held(key::RightAlt); }

    std::vector<KeyBinding> bindings_;
    std::array<bool, kKeyIdCount> held_{};
    bool enterHeldBack_ = false;
    unsigned latched_ = 0;
};

}  // namespace platform
