// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assetgen/catalogue.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>

#include "game/assets/data_files.h"
#include "game/assets/slots.h"
#include "game/assets/sounds.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/music.h"
#include "tools/assetgen/sound.h"

namespace ag {

using namespace art;

// Works on a copy, so the caller's string stays as it was. Only backslashes change:
// "aliens\vr5.bmp" gives "aliens/vr5.bmp". The catalogue calls it when it makes an entry, so
// painters and the file table are still matched by their backslash names.
std::string dataPath(const char* gameName) {
    std::string path = gameName;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

namespace {

using Paint = std::function<Image()>;

// The painters of the built-in sprites, by slot; the sizes and depths come
// from the slot table.
std::vector<Paint> imageListPainters() {
    // Every slot starts with an empty painter. One left unassigned is skipped by addSpriteList
    // when the slot table gives it width 0, and otherwise fails later in generatePicture.
    std::vector<Paint> p(kImageSlotCount);
    p[slotShipLevel] = [] { return ship(0); };
    p[slotShipLeft] = [] { return ship(-1); };
    p[slotShipRight] = [] { return ship(1); };
    p[slotMuzzleFlash] = muzzleFlash;
    p[slotExplosion1] = [] { return explosion(1); };
    // Explosions 2 to 6 go to the five slots right after slotExplosion1, so those slot numbers
    // must stay consecutive. k is captured by value because the painter runs long after the loop
    // has ended.
    for (int k = 2; k <= 6; ++k) p[slotExplosion1 + k - 1] = [k] { return explosion(k); };
    p[slotWave1Size] = [] { return wasp(4); };
    p[slotRock] = [] { return rock(false); };
    p[slotRockHit] = [] { return rock(true); };
    p[slotHitFlash] = hitFlash;
    p[slotAlienShot] = alienShot;
    p[slotLifeGauge] = [] { return gauge(0); };
    p[slotWeaponGauge] = [] { return gauge(1); };
    p[slotGateGauge] = [] { return gauge(2); };
    p[slotBossGauge] = [] { return gauge(3); };
    return p;
}

std::vector<Paint> imageList2Painters() {
    // Indexed by the slots of the second list, so this vector must be paired with
    // kImageList2SlotTable and its count.
    std::vector<Paint> p(kImage2SlotCount);
    p[slotCannonShot] = cannonShot;
    p[slotMissile] = missile;
    p[slotStar] = particle;
    p[slotBossBanner] = [] { return banner("BOSS", 235, 59, true); };
    p[slotPauseBanner] = [] { return banner("PAUZA", 98, 46, false); };
    p[slotLevelBanner] = [] { return banner("LEVEL", 173, 53, false); };
    p[slotLostBanner] = [] { return banner("BOHUŽEL", 245, 48, true); };
    p[slotBomb] = bomb;
    p[slotRepairPickup] = repairPickup;
    return p;
}

// The painters of the data folder's pictures, each with the file it paints
// (its name in the file table).
struct FilePainter {
    // Spelled exactly as in the file table, backslashes included, because the match is a plain
    // string comparison.
    std::string file;
    Paint paint;
};

std::vector<FilePainter> dataFilePainters() {
    // Names taken from the table follow it when it changes. Those written out here must equal a
    // table name letter for letter, or pictureCatalogue lists them as strays and generation fails.
    std::vector<FilePainter> p = {
        {kDataFileTable[fileLogo].name, logo},
        {kDataFileTable[fileMenuBack].name, menuBackground},
        {kDataFileTable[fileMenuPlay].name, [] { return menuEntry("HRÁT"); }},
        {kDataFileTable[fileMenuQuit].name, [] { return menuEntry("KONEC"); }},
        {kDataFileTable[fileGate].name, [] { return gate(0); }},
        {kDataFileTable[fileGateStruck].name, [] { return gate(1); }},
        {kDataFileTable[fileGateRepaired].name, [] { return gate(2); }},
        {kDataFileTable[fileShipFlame].name, shipFlame},
        {kDataFileTable[fileLateWave1].name, lateWasp},
        {kDataFileTable[fileLateWave2].name, lateCrab},
        {kDataFileTable[fileLateWave3].name, lateSpinner},
        {"aliens\\vr5.bmp", [] { return bossOrb(1); }},
        {"aliens\\vr25.bmp", [] { return bossOrb(2); }},
        {"aliens\\ohen.bmp", bossFlame},
        {"aliens\\ohen2.bmp", bossBeam},
    };
    // The early aliens' four pictures and hit picture, and the bosses' four
    // stages of damage, by number.
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        p.push_back({"aliens\\vos" + n + ".bmp", [k] { return wasp(k); }});
        p.push_back({"aliens\\fig" + n + ".bmp", [k] { return figure(k); }});
        p.push_back({"aliens\\ta" + n + ".bmp", [k] { return drone(k); }});
    }
    // These make vr1 to vr4 and vr21 to vr24; vr5 and vr25 are other pictures and have their own
    // rows above.
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        p.push_back({"aliens\\vr" + n + ".bmp", [k] { return mothership(k); }});
        p.push_back({"aliens\\vr2" + n + ".bmp", [k] { return dreadnought(k); }});
    }
    return p;
}

// One entry per slot with a built-in picture. A painter for a slot without
// one still makes an entry, of size 0, which the size check refuses.
void addSpriteList(std::vector<PictureEntry>& v, Home home, const SlotInfo* table, int count,
                   const std::vector<Paint>& paint) {
    // The slot number indexes both the table and the painters, so paint must hold at least count
    // elements.
    for (int slot = 0; slot < count; ++slot) {
        const SlotInfo& info = table[slot];
        // Only a slot with neither width nor painter is left out. A slot with a width but no
        // painter keeps its entry, so the gap is reported instead of passing unnoticed.
        if (info.width == 0 && !paint[slot]) continue;
        v.push_back(
            {home, slot, info.name, info.width, info.height, info.depth, false, paint[slot]});
    }
}

}  // namespace

const std::vector<PictureEntry>& pictureCatalogue() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order of the entries here is also the order of the generated items and decides
    // which error is reported first.
    static const std::vector<PictureEntry> list = [] {
        std::vector<PictureEntry> v;
        addSpriteList(v, Home::ImageList, kImageListSlotTable, kImageSlotCount,
                      imageListPainters());
        addSpriteList(v, Home::ImageList2, kImageList2SlotTable, kImage2SlotCount,
                      imageList2Painters());
        // Slot -1 marks pictures that belong to no numbered list. The frame is opaque and so has
        // no key colour; the icon's depth of 32 leaves room for its alpha.
        v.push_back({Home::Frame, -1, "boky", 640, 482, 24, true, framePicture});
        v.push_back({Home::Icon, -1, "icon", 32, 32, 32, false, art::icon});
        // Files of the data folder, in the order of the file table; a file
        // without a painter has an empty one.
        const std::vector<FilePainter> painters = dataFilePainters();
        for (const DataFileInfo& f : kDataFileTable) {
            auto it = std::find_if(painters.begin(), painters.end(),
                                   [&](const FilePainter& p) { return p.file == f.name; });
            // The painter is copied into the entry, since the painters vector is gone once this
            // lambda returns. An empty painter is kept on purpose: generatePicture then names the
            // file that nobody paints.
            v.push_back({Home::DataFile, -1, dataPath(f.name), f.width, f.height, 24, f.opaque,
                         it == painters.end() ? Paint() : it->paint});
        }
        // A painter of a file that the table lacks has no file to go to.
        for (const FilePainter& p : painters)
            if (std::none_of(std::begin(kDataFileTable), std::end(kDataFileTable),
                             [&](const DataFileInfo& f) { return p.file == f.name; }))
                v.push_back({Home::DataFile, -1,
                             dataPath(p.file.c_str()) + ", not in the file table", 0, 0, 24, false,
                             nullptr});
        // Stray painters now stand last, without a paint function, so generateAll stops on them
        // and its message carries the name that did not match.
        return v;
    }();
    return list;
}

const std::vector<SoundEntry>& soundCatalogue() {
    static const std::vector<SoundEntry> list = [] {
        struct Synth {
            SoundSlot slot;
            Sound (*make)();
        };
        const Synth synths[] = {{vybuch, makeExplosion},
                                {kul, makeMachineGun},
                                {cerv, makeCannon},
                                {vos, makeMissile},
                                {voskary, makeAlienShot}};
        // This compares counts only, so each row must also name a slot of its own.
        static_assert(std::size(synths) == kSoundSlots, "every sound slot is synthesised");
        std::vector<SoundEntry> v;
        for (const Synth& s : synths) v.push_back({s.slot, kSoundTable[s.slot].name, s.make});
        // The rows above may stand in any order; sorting makes generateAll emit the sounds by
        // rising slot number.
        std::sort(v.begin(), v.end(),
                  [](const SoundEntry& a, const SoundEntry& b) { return a.slot < b.slot; });
        return v;
    }();
    return list;
}

namespace {

// Paints and encodes one picture of the catalogue into `g`; false with a
// message when the painted picture does not have its catalogue size.
bool generatePicture(const PictureEntry& e, Generated& g, std::string* err) {
    // Tested before the call, because calling an empty std::function throws, and an exception
    // leaving a worker thread would end the program.
    if (!e.paint) {
        *err = e.name + ": nothing paints it";
        return false;
    }
    Image img = e.paint();
    // Checked before encoding, so a picture of the wrong size never reaches the output. The
    // message gives both sizes, since either the painter or the table may need the change.
    if (img.w != e.width || img.h != e.height) {
        *err = e.name + ": painted " + std::to_string(img.w) + "x" + std::to_string(img.h) +
               ", expected " + std::to_string(e.width) + "x" + std::to_string(e.height);
        return false;
    }
    g.home = e.home;
    g.slot = e.slot;
    // Only data files get a path. The sprite labels carry the slot number as well, while the frame
    // and the icon use their bare names.
    switch (e.home) {
        case Home::ImageList:
            g.label = "ImageList " + std::to_string(e.slot) + " " + e.name;
            break;
        case Home::ImageList2:
            g.label = "ImageList2 " + std::to_string(e.slot) + " " + e.name;
            break;
        case Home::DataFile:
            g.label = e.name;
            g.path = e.name;
            break;
        default:
            g.label = e.name;
            break;
    }
    // The icon is tested first because its entry is not opaque and would otherwise go through
    // toSprite, which drops the alpha.
    Picture pic = e.home == Home::Icon ? toIcon(img) : (e.opaque ? toOpaque(img) : toSprite(img));
    if (e.depth == 8) {
        // Quantised here rather than inside encodeBmp, so that the stored bytes and the shown
        // picture come from the same palette and indexes.
        Indexed ix = quantise(pic);
        g.bytes = encodeBmp8(ix);
        g.shown = expand(ix);
    } else {
        g.bytes = encodeBmp(pic, e.depth);
        g.shown = pic;
        if (e.depth == 16)
            for (size_t i = 0; i < pic.rgb.size(); i += 3) {
                // A 16-bit pixel keeps five bits of red and blue and six of green. Masking off the
                // lost low bits shows what survives: white 255, 255, 255 becomes 248, 252, 248.
                g.shown.rgb[i] = uint8_t(pic.rgb[i] & 0xF8);
                g.shown.rgb[i + 1] = uint8_t(pic.rgb[i + 1] & 0xFC);
                g.shown.rgb[i + 2] = uint8_t(pic.rgb[i + 2] & 0xF8);
            }
    }
    // The bytes are already encoded from pic, so the stored icon keeps its alpha; only the shown
    // copy becomes plain RGB.
    g.shown.alpha.clear();
    return true;
}

}  // namespace

// The pictures are painted on every core at once, each into its own place:
// every painter depends on its picture alone, so the bytes are those of a
// painting one by one.
bool generateAll(Output* out, std::string* err) {
    // Fetched before any thread starts, so the workers only read a finished list.
    const std::vector<PictureEntry>& pictures = pictureCatalogue();
    std::vector<Generated> painted(pictures.size());
    std::vector<std::string> errors(pictures.size());
    // Bytes rather than vector<bool>, whose packed bits would make threads that write neighbouring
    // entries race on the same memory.
    std::vector<char> done(pictures.size(), 0);
    std::atomic<size_t> next{0};
    auto paint = [&] {
        // The atomic increment hands each index to exactly one thread, so the writes to painted,
        // errors and done need no lock. Slow pictures do not hold up the rest, as each thread
        // takes the next free index when it is ready.
        for (size_t i; (i = next++) < pictures.size();)
            done[i] = generatePicture(pictures[i], painted[i], &errors[i]);
    };
    // hardware_concurrency may answer 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> painters;
    // Starts at 1 because the calling thread paints too: with 8 cores and enough pictures, 7
    // threads are added. There are never more threads than pictures.
    for (unsigned t = 1; t < std::min<size_t>(cores, pictures.size()); ++t)
        painters.emplace_back(paint);
    paint();
    // All threads must be finished before the results are read below, and before the locals they
    // hold by reference go away.
    for (std::thread& t : painters) t.join();
    out->items.clear();
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Results are read in catalogue order, so with several failures the message is that of the
        // first entry, whichever thread failed first.
        if (!done[i]) {
            *err = errors[i];
            return false;
        }
        out->items.push_back(std::move(painted[i]));
    }
    for (const SoundEntry& s : soundCatalogue()) {
        Sound snd = s.make();
        Generated g;
        g.label = "sound " + std::to_string(s.slot) + " " + s.name;
        g.home = Home::Sound;
        g.slot = s.slot;
        // Set because the default is true; a sound leaves the shown picture empty.
        g.isPicture = false;
        g.bytes = encodeWav(snd.samples, snd.channels, kSampleRate);
        out->items.push_back(std::move(g));
    }
    // The music is kept apart from the items and is made only once every picture has succeeded.
    out->music = makeMusic();
    return true;
}

}  // namespace ag
