// SPDX-License-Identifier: GPL-3.0-or-later
// The saved game: the image written and read variable by variable in the
// order of VisitGame, then the platform's part. Like the state dump, it reads
// the timer's interval and the play area through the harness's hooks.
#include "game/state/save_game.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/formats/little_endian.h"
#include "platform/harness_hooks.h"
#include "platform/platform.h"

namespace {

// A record whose fields are listed (it has VisitFields).
template <class T>
concept Listed = requires(T& record) {
    VisitFields(record, [](const char*, auto&) {});
};

// The fingerprint of the layout: every name, size and array length of
// VisitGame in order, hashed (FNV-1a), so that an image of a build with other
// field lists is refused even where the version was not raised.
struct Fingerprint {
    uint32_t hash = 2166136261u;
    void Mix(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 16777619u;
    }
    template <class T>
    void Shape() {
        if constexpr (std::is_array_v<T>) {
            const uint32_t count = std::extent_v<T>;
            Mix("[", 1);
            Mix(&count, sizeof count);
            Shape<std::remove_extent_t<T>>();
        } else if constexpr (std::is_arithmetic_v<T>) {
            const uint32_t kind = sizeof(T) * 4 + (std::is_floating_point_v<T> ? 1 : 0) +
                                  (std::is_signed_v<T> ? 2 : 0) +
                                  (std::is_same_v<T, bool> ? 64 : 0);
            Mix(&kind, sizeof kind);
        } else {
            static_assert(Listed<T>, "a record in a saved game needs its field list");
            Mix("{", 1);
            T record{};
            VisitFields(record, *this);
            Mix("}", 1);
        }
    }
    template <class T>
    void operator()(const char* name, T&) {
        Mix(name, std::strlen(name) + 1);
        Shape<T>();
    }
};

uint32_t LayoutFingerprint() {
    static const uint32_t value = [] {
        Fingerprint f;
        VisitGame(f);
        return f.hash;
    }();
    return value;
}

// Writes values in the image's form.
struct Writer {
    std::vector<unsigned char>& out;

    void Bytes(uint64_t bits, size_t size) {
        for (size_t i = 0; i < size; ++i)
            out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    template <class T>
    void Value(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            out.push_back(value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, double>) {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            Bytes(bits, 8);
        } else if constexpr (std::is_integral_v<T>) {
            Bytes(static_cast<uint64_t>(value), sizeof(T));
        } else if constexpr (std::is_array_v<T>) {
            for (const auto& element : value) Value(element);
        } else {
            VisitFields(value, *this);
        }
    }
    void Text(const std::string& text) {
        Bytes(text.size(), 2);
        out.insert(out.end(), text.begin(), text.end());
    }
    template <class T>
    void operator()(const char*, const T& value) {
        Value(value);
    }
};

// Reads values in the image's form. Until `apply` is set it only checks that
// the image holds them, reading into copies; then it reads into the game.
struct Reader : platform::LittleEndianReader {
    bool apply = false;

    template <class T>
    void Value(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            value = Take(1) != 0;
        } else if constexpr (std::is_same_v<T, double>) {
            const uint64_t bits = Take(8);
            std::memcpy(&value, &bits, sizeof value);
        } else if constexpr (std::is_integral_v<T>) {
            value = static_cast<T>(Take(sizeof(T)));
        } else if constexpr (std::is_array_v<T>) {
            for (auto& element : value) Value(element);
        } else {
            VisitFields(value, *this);
        }
    }
    // Into `text`, whose memory is reused.
    void Text(std::string& text) {
        const size_t length = Take(2);
        const unsigned char* span = Span(length);
        if (span)
            text.assign(reinterpret_cast<const char*>(span), length);
        else
            text.clear();
    }
    template <class T>
    void operator()(const char*, T& variable) {
        if (apply) {
            Value(variable);
        } else {
            T copy;
            Value(copy);
        }
    }
};

constexpr SpriteList kLists[] = {ImageList, ImageList2};
constexpr int kSlots[] = {kImageListSlots, kImageList2Slots};

// What the platform holds for the game, after the game's variables, as
// LoadGame reads it (SaveGameInto writes it in the same order).
struct PlatformPart {
    RandomState random;
    int32_t timer = 0;
    int32_t area[4] = {};
    struct Slot {
        std::string file;
        bool transparent = false;
    };
    std::vector<Slot> slots[2];

    void Read(Reader& r) {
        r.Value(random.sequence);
        int32_t reseeds = 0;
        r.Value(reseeds);
        random.reseeds = reseeds;
        r.Value(timer);
        r.Value(area);
        for (int l = 0; l < 2; ++l) {
            slots[l].resize(kSlots[l]);
            for (Slot& slot : slots[l]) {
                r.Value(slot.transparent);
                r.Text(slot.file);
            }
        }
    }
    // Sets only what differs: a new play area clears the back buffer, and a
    // slot that already shows its picture keeps it.
    void PutBack() const {
        SetRandomState(random);
        if (CurrentTimerInterval() != timer) SetTimerInterval(timer);
        int left, top, width, height;
        CurrentPlayArea(left, top, width, height);
        if (left != area[0] || top != area[1] || width != area[2] || height != area[3])
            SetPlayArea(area[0], area[1], area[2], area[3]);
        for (int l = 0; l < 2; ++l)
            for (int s = 0; s < kSlots[l]; ++s)
                RestoreSpritePicture(kLists[l], s, slots[l][s].file, slots[l][s].transparent);
    }
};

}  // namespace

void SaveGameInto(std::vector<unsigned char>& image) {
    image.assign(kSaveMagic, kSaveMagic + sizeof kSaveMagic);
    Writer w{image};
    w.Value(static_cast<uint32_t>(kSaveVersion));
    w.Value(LayoutFingerprint());
    VisitGame(w);
    // The platform's part as PlatformPart writes it, taken straight from the
    // platform, so that a rewind's image per frame needs no memory of its own.
    const RandomState random = GetRandomState();
    w.Value(random.sequence);
    w.Value(static_cast<int32_t>(random.reseeds));
    w.Value(static_cast<int32_t>(CurrentTimerInterval()));
    int left, top, width, height;
    CurrentPlayArea(left, top, width, height);
    const int32_t area[4] = {left, top, width, height};
    w.Value(area);
    for (int l = 0; l < 2; ++l)
        for (int s = 0; s < kSlots[l]; ++s) {
            w.Value(SpriteTransparent(kLists[l], s));
            w.Text(SpritePictureFile(kLists[l], s));
        }
}

std::vector<unsigned char> SaveGame() {
    std::vector<unsigned char> image;
    image.reserve(8192);
    SaveGameInto(image);
    return image;
}

bool LoadGame(const unsigned char* bytes, size_t size, std::string& error) {
    if (size < sizeof kSaveMagic || std::memcmp(bytes, kSaveMagic, sizeof kSaveMagic) != 0) {
        error = "not a saved game of Obrana";
        return false;
    }
    Reader r{{bytes, size, sizeof kSaveMagic}};
    uint32_t version = 0, fingerprint = 0;
    r.Value(version);
    r.Value(fingerprint);
    if (!r.cut && version != kSaveVersion) {
        error = "the saved game has version " + std::to_string(version) +
                ", this game reads version " + std::to_string(kSaveVersion);
        return false;
    }
    if (!r.cut && fingerprint != LayoutFingerprint()) {
        error = "the saved game was made by a build of the game with other variables";
        return false;
    }
    const size_t start = r.at;
    VisitGame(r);
    // Kept from one load to the next, so that a rewind's loads take no memory.
    static PlatformPart platform;
    platform.Read(r);
    if (r.cut) {
        error = "the saved game is cut short: " + std::to_string(size) + " bytes";
        return false;
    }
    if (r.at != size) {
        error =
            "the saved game goes on after its end: " + std::to_string(size - r.at) + " bytes more";
        return false;
    }
    r.at = start;
    r.apply = true;
    VisitGame(r);
    platform.PutBack();
    SetFirstLevel(firstLevelJump);
    return true;
}
