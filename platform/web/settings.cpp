// SPDX-License-Identifier: GPL-3.0-or-later
// The page's settings: the keys of the input states, kept by the page (in
// its storage) and handed to the program as a settings file (--config).
//
//   [controls]  up, down, left, right, fire, bomb, pause, toggle = up to
//               three keys by KeyboardEvent.code (ArrowUp, KeyK, Space),
//               comma-separated; Escape, F2, F11 and F12 are the page's own
//               and cannot be bound.
//
// The page's sound and full screen are set on the page itself; a line of any
// other setting is told and left out.
#include <string>

#include "platform/core/devices.h"
#include "platform/formats/script_reader.h"
#include "platform/formats/settings_text.h"
#include "platform/web/devices.h"

namespace platform {

namespace {

constexpr size_t kMostKeys = 3;
constexpr size_t kQuotedKeyName = 24;

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t") + 1 - first));
}

// Up to three keys; false with the reason when one cannot be bound.
bool ReadKeys(std::string_view value, std::vector<int>& keys, std::string& why) {
    keys.clear();
    while (true) {
        const size_t comma = value.find(',');
        const std::string name = Trimmed(value.substr(0, comma));
        const KeyId key = web::WebInput::KeyOf(name.c_str());
        if (key == 0) {
            why = "names \"" + QuoteForMessage(name, kQuotedKeyName) +
                  "\", which is no key the page knows (such as Space, ArrowLeft, KeyK or Numpad8)";
            return false;
        }
        if (key == key::Escape || key == key::F2 || key == key::F11 || key == key::F12) {
            why = "names " + QuoteForMessage(name, kQuotedKeyName) +
                  ", which stays the page's own key";
            return false;
        }
        // The page's keys are places; the core matches settings keys by
        // label, a key's place standing for its label.
        keys.push_back(kLabelOfPlace + key);
        if (keys.size() > kMostKeys) {
            why = "should name at most three keys";
            return false;
        }
        if (comma == std::string_view::npos) return true;
        value = value.substr(comma + 1);
    }
}

}  // namespace

bool ReadSettingsText(const std::string& name, std::string_view text, Options& options,
                      std::vector<std::string>& warnings, std::string& error) {
    return TakeSettings(name, text, warnings, error, [&](const SettingsLine& line) {
        const std::string at = name + ":" + std::to_string(line.number) + ": ";
        int state = 0;
        while (state < kInputStateCount &&
               !(line.section == "controls" && line.name == kInputStateNames[state].name))
            ++state;
        if (state == kInputStateCount) {
            warnings.push_back(at + "[" + QuoteForMessage(line.section) + "] " +
                               QuoteForMessage(line.name) +
                               ": no such setting on the page; it is left out");
            return;
        }
        std::string why;
        if (!ReadKeys(line.value, options.boundKeys[state], why)) {
            options.boundKeys[state].clear();
            warnings.push_back(at + QuoteForMessage(line.name) + " = \"" +
                               QuoteForMessage(line.value) + "\" " + why +
                               "; the game's own keys are used");
        }
    });
}

}  // namespace platform
