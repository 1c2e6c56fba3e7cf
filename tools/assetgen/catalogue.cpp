#include "tools/assetgen/catalogue.h"

#include "tools/assetgen/art.h"
#include "tools/assetgen/music.h"
#include "tools/assetgen/sound.h"

namespace ag {

using namespace art;

const std::vector<PictureEntry>& pictureCatalogue() {
    static const std::vector<PictureEntry> list = [] {
        std::vector<PictureEntry> v;
        auto il = [&](int slot, const char* name, int w, int h, int depth,
                      std::function<Image()> f) {
            v.push_back({Home::ImageList, slot, name, w, h, depth, false, std::move(f)});
        };
        auto il2 = [&](int slot, const char* name, int w, int h, int depth,
                       std::function<Image()> f) {
            v.push_back({Home::ImageList2, slot, name, w, h, depth, false, std::move(f)});
        };
        auto file = [&](const std::string& path, int w, int h, bool opaque,
                        std::function<Image()> f) {
            v.push_back({Home::DataFile, -1, path, w, h, 24, opaque, std::move(f)});
        };
        // Built-in sprites of ImageList.
        il(3, "r1", 70, 60, 24, [] { return ship(0); });
        il(4, "r2", 70, 60, 24, [] { return ship(-1); });
        il(5, "r3", 70, 60, 24, [] { return ship(1); });
        il(6, "kulomet", 11, 31, 24, muzzleFlash);
        il(7, "vy1", 125, 105, 16, [] { return explosion(1); });
        const char* ex[] = {"v2", "v3", "v4", "v5", "v6"};
        for (int k = 0; k < 5; ++k)
            il(8 + k, ex[k], 125, 105, 24, [k] { return explosion(k + 2); });
        il(16, "a14", 84, 69, 24, [] { return wasp(4); });
        il(33, "kamen1", 91, 100, 24, [] { return rock(false); });
        il(34, "kamen2", 91, 100, 24, [] { return rock(true); });
        il(35, "zasah", 74, 74, 8, hitFlash);
        il(36, "alnaboj", 12, 12, 8, alienShot);
        il(37, "zivot", 89, 48, 8, [] { return gauge(0); });
        il(38, "zbrane", 82, 44, 8, [] { return gauge(1); });
        il(39, "brana", 175, 48, 8, [] { return gauge(2); });
        il(40, "booss", 158, 56, 8, [] { return gauge(3); });
        // Built-in sprites of ImageList2.
        il2(0, "nab1", 12, 42, 24, cannonShot);
        il2(1, "nab2", 15, 24, 8, missile);
        il2(2, "nab3", 17, 47, 8, particle);
        il2(3, "boss", 235, 59, 8, [] { return banner("BOSS", 235, 59, true); });
        il2(4, "pause", 98, 46, 8, [] { return banner("PAUZA", 98, 46, false); });
        il2(5, "level", 173, 53, 8, [] { return banner("LEVEL", 173, 53, false); });
        il2(6, "bohuzel", 245, 48, 8, [] { return banner("BOHUŽEL", 245, 48, true); });
        il2(7, "bomb", 26, 35, 8, bomb);
        il2(8, "zivot", 51, 46, 8, repairPickup);
        v.push_back({Home::Frame, -1, "boky", 640, 482, 24, true, framePicture});
        v.push_back({Home::Icon, -1, "icon", 32, 32, 32, false, art::icon});
        // Files of the data folder.
        file("back/logo.bmp", 640, 480, true, logo);
        file("back/podklad.bmp", 640, 480, true, menuBackground);
        file("back/hra.bmp", 250, 50, false, [] { return menuEntry("HRÁT"); });
        file("back/konec.bmp", 250, 50, false, [] { return menuEntry("KONEC"); });
        for (int k = 1; k <= 3; ++k)
            file("back/vrata" + std::to_string(k) + ".bmp", 470, 470, true,
                 [k] { return gate(k - 1); });
        file("back/ohen.bmp", 100, 200, false, shipFlame);
        for (int k = 1; k <= 5; ++k) {
            std::string n = std::to_string(k);
            file("aliens/vos" + n + ".bmp", 84, 69, false, [k] { return wasp(k); });
            file("aliens/fig" + n + ".bmp", 66, 74, false, [k] { return figure(k); });
            file("aliens/ta" + n + ".bmp", 60, 54, false, [k] { return drone(k); });
        }
        file("aliens/c1.bmp", 90, 80, false, lateWasp);
        file("aliens/drab1.bmp", 76, 72, false, lateCrab);
        file("aliens/taa.bmp", 72, 72, false, lateSpinner);
        for (int k = 1; k <= 4; ++k) {
            std::string n = std::to_string(k);
            file("aliens/vr" + n + ".bmp", 240, 130, false, [k] { return mothership(k); });
            file("aliens/vr2" + n + ".bmp", 250, 150, false, [k] { return dreadnought(k); });
        }
        file("aliens/vr5.bmp", 40, 40, false, [] { return bossOrb(1); });
        file("aliens/vr25.bmp", 40, 40, false, [] { return bossOrb(2); });
        file("aliens/ohen.bmp", 38, 268, false, bossFlame);
        file("aliens/ohen2.bmp", 250, 250, false, bossBeam);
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

bool generateAll(Output* out, std::string* err) {
    out->items.clear();
    for (const PictureEntry& e : pictureCatalogue()) {
        Image img = e.paint();
        if (img.w != e.width || img.h != e.height) {
            *err = e.name + ": painted " + std::to_string(img.w) + "x" + std::to_string(img.h) +
                   ", expected " + std::to_string(e.width) + "x" + std::to_string(e.height);
            return false;
        }
        Generated g;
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
        Picture pic =
            e.home == Home::Icon ? toIcon(img) : (e.opaque ? toOpaque(img) : toSprite(img));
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
        out->items.push_back(std::move(g));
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
