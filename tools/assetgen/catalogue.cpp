#include "tools/assetgen/catalogue.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "game/assets/data_files.h"
#include "game/assets/slots.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/music.h"
#include "tools/assetgen/sound.h"

namespace ag {

using namespace art;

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
    std::vector<Paint> p(kImageSlotCount);
    p[slotShipLevel] = [] { return ship(0); };
    p[slotShipLeft] = [] { return ship(-1); };
    p[slotShipRight] = [] { return ship(1); };
    p[slotMuzzleFlash] = muzzleFlash;
    p[slotExplosion1] = [] { return explosion(1); };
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

// The painters of the data folder's pictures, in the order of the file table.
std::vector<Paint> dataFilePainters() {
    std::vector<Paint> p = {logo, menuBackground, [] { return menuEntry("HRÁT"); },
                            [] { return menuEntry("KONEC"); }};
    for (int k = 0; k < 3; ++k) p.push_back([k] { return gate(k); });
    p.push_back(shipFlame);
    for (int k = 1; k <= 5; ++k) {
        p.push_back([k] { return wasp(k); });
        p.push_back([k] { return figure(k); });
        p.push_back([k] { return drone(k); });
    }
    p.insert(p.end(), {lateWasp, lateCrab, lateSpinner});
    for (int k = 1; k <= 4; ++k) {
        p.push_back([k] { return mothership(k); });
        p.push_back([k] { return dreadnought(k); });
    }
    p.insert(p.end(), {[] { return bossOrb(1); }, [] { return bossOrb(2); }, bossFlame, bossBeam});
    return p;
}

// One entry per slot with a built-in picture. A painter for a slot without
// one still makes an entry, of size 0, which the size check refuses.
void addSpriteList(std::vector<PictureEntry>& v, Home home, const SlotInfo* table, int count,
                   const std::vector<Paint>& paint) {
    for (int slot = 0; slot < count; ++slot) {
        const SlotInfo& info = table[slot];
        if (info.width == 0 && !paint[slot]) continue;
        v.push_back(
            {home, slot, info.name, info.width, info.height, info.depth, false, paint[slot]});
    }
}

}  // namespace

const std::vector<PictureEntry>& pictureCatalogue() {
    static const std::vector<PictureEntry> list = [] {
        std::vector<PictureEntry> v;
        addSpriteList(v, Home::ImageList, kImageListSlotTable, kImageSlotCount,
                      imageListPainters());
        addSpriteList(v, Home::ImageList2, kImageList2SlotTable, kImage2SlotCount,
                      imageList2Painters());
        v.push_back({Home::Frame, -1, "boky", 640, 482, 24, true, framePicture});
        v.push_back({Home::Icon, -1, "icon", 32, 32, 32, false, art::icon});
        // Files of the data folder; a file without a painter has an empty one.
        std::vector<Paint> files = dataFilePainters();
        files.resize(std::max<size_t>(files.size(), kDataFileCount));
        for (int i = 0; i < kDataFileCount; ++i) {
            const DataFileInfo& f = kDataFileTable[i];
            v.push_back(
                {Home::DataFile, -1, dataPath(f.name), f.width, f.height, 24, f.opaque, files[i]});
        }
        // A painter beyond the table has no file to go to.
        for (size_t i = kDataFileCount; i < files.size(); ++i)
            v.push_back({Home::DataFile, -1, "a painter without a file", 0, 0, 24, false, nullptr});
        return v;
    }();
    return list;
}

const std::vector<SoundEntry>& soundCatalogue() {
    static const std::vector<SoundEntry> list = {{0, "vybuch", 2, 2009},
                                                 {1, "kul", 1, 440},
                                                 {2, "cerv", 1, 459},
                                                 {3, "vos", 1, 1100},
                                                 {4, "voskary", 1, 1145}};
    return list;
}

namespace {

// Paints and encodes one picture of the catalogue into `g`; false with a
// message when the painted picture does not have its catalogue size.
bool generatePicture(const PictureEntry& e, Generated& g, std::string* err) {
    if (!e.paint) {
        *err = e.name + ": nothing paints it";
        return false;
    }
    Image img = e.paint();
    if (img.w != e.width || img.h != e.height) {
        *err = e.name + ": painted " + std::to_string(img.w) + "x" + std::to_string(img.h) +
               ", expected " + std::to_string(e.width) + "x" + std::to_string(e.height);
        return false;
    }
    g.home = e.home;
    g.slot = e.slot;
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
    Picture pic = e.home == Home::Icon ? toIcon(img) : (e.opaque ? toOpaque(img) : toSprite(img));
    if (e.depth == 8) {
        Indexed ix = quantise(pic);
        g.bytes = encodeBmp8(ix);
        g.shown = expand(ix);
    } else {
        g.bytes = encodeBmp(pic, e.depth);
        g.shown = pic;
        if (e.depth == 16)
            for (size_t i = 0; i < pic.rgb.size(); i += 3) {
                g.shown.rgb[i] = uint8_t(pic.rgb[i] & 0xF8);
                g.shown.rgb[i + 1] = uint8_t(pic.rgb[i + 1] & 0xFC);
                g.shown.rgb[i + 2] = uint8_t(pic.rgb[i + 2] & 0xF8);
            }
    }
    g.shown.alpha.clear();
    return true;
}

}  // namespace

// The pictures are painted on every core at once, each into its own place:
// every painter depends on its picture alone, so the bytes are those of a
// painting one by one.
bool generateAll(Output* out, std::string* err) {
    const std::vector<PictureEntry>& pictures = pictureCatalogue();
    std::vector<Generated> painted(pictures.size());
    std::vector<std::string> errors(pictures.size());
    std::vector<char> done(pictures.size(), 0);
    std::atomic<size_t> next{0};
    auto paint = [&] {
        for (size_t i; (i = next++) < pictures.size();)
            done[i] = generatePicture(pictures[i], painted[i], &errors[i]);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> painters;
    for (unsigned t = 1; t < std::min<size_t>(cores, pictures.size()); ++t)
        painters.emplace_back(paint);
    paint();
    for (std::thread& t : painters) t.join();
    out->items.clear();
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!done[i]) {
            *err = errors[i];
            return false;
        }
        out->items.push_back(std::move(painted[i]));
    }
    using Maker = Sound (*)();
    const Maker makers[5] = {makeExplosion, makeMachineGun, makeCannon, makeMissile, makeAlienShot};
    for (const SoundEntry& s : soundCatalogue()) {
        Sound snd = makers[s.slot]();
        Generated g;
        g.label = "sound " + std::to_string(s.slot) + " " + s.name;
        g.home = Home::Sound;
        g.slot = s.slot;
        g.isPicture = false;
        g.bytes = encodeWav(snd.samples, snd.channels, kSampleRate);
        out->items.push_back(std::move(g));
    }
    out->music = makeMusic();
    return true;
}

}  // namespace ag
