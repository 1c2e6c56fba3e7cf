// The state dump: every game-state variable under its own name, flags as 0
// or 1, records as objects with their field names, then what the platform
// saw during the frame.
#include "game/shell/state_dump.h"

#include <cstdio>

#include "game/state/state.h"
#include "game/weapons/weapons.h"
#include "platform/platform.h"

namespace {

FILE* dumpFile = nullptr;
std::string out;

void Key(const char* name) {
    out += ",\"";
    out += name;
    out += "\":";
}

void Field(const char* name, long long value) {
    Key(name);
    out += std::to_string(value);
}

void GameStateFields() {
    const GameState& g = game;
    Field("shipBankLeft", g.shipBankLeft);
    Field("shipBankRight", g.shipBankRight);
    Field("shipLevel", g.shipLevel);
    Field("firing", g.firing);
    Field("shipHit", g.shipHit);
    Field("weaponOverheat", g.weaponOverheat);
    Field("advanceOnTimeout", g.advanceOnTimeout);
    Field("shipX", g.shipX);
    Field("shipY", g.shipY);
    Field("mouseX", g.mouseX);
    Field("mouseY", g.mouseY);
    Field("hitFlashSize", g.hitFlashSize);
    Field("shipLife", g.shipLife);
    Field("weaponEnergy", g.weaponEnergy);
    Field("gateHitFlash", g.gateHitFlash);
    Field("introAlpha", g.introAlpha);
    Field("introAlphaStep", g.introAlphaStep);
    Field("gateStrength", g.gateStrength);
    Field("attackTime", g.attackTime);
    Field("pauseFade", g.pauseFade);
    Field("bannerAlpha", g.bannerAlpha);
    Field("bannerAlphaStep", g.bannerAlphaStep);
    Field("bombPickupX", g.bombPickupX);
    Field("bombPickupY", g.bombPickupY);
    Field("repairPickupX", g.repairPickupX);
    Field("repairPickupY", g.repairPickupY);
    Field("spinAngle", g.spinAngle);
    Field("level", g.level);
    Field("energyRegen", g.energyRegen);
    Field("menuChoice", g.menuChoice);
    Field("deathCounter", g.deathCounter);
    Field("bannerImage", g.bannerImage);
    Field("fireCycle", g.fireCycle);
    Field("bombs", g.bombs);
    Field("bombBlast", g.bombBlast);
    Field("shotSoundDelay", g.shotSoundDelay);
    Field("gateRepairFlash", g.gateRepairFlash);
    Field("modeToggleDelay", g.modeToggleDelay);
    Key("starField");
    out += '[';
    for (int i = 0; i < kStarCount; ++i) {
        const TStar& s = g.starField[i];
        char b[96];
        std::snprintf(b, sizeof b, "%s{\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d,\"speed\":%d}",
                      i ? "," : "", s.x, s.y, s.width, s.height, s.speed);
        out += b;
    }
    out += ']';
    Field("wave1On", g.wave1On);
    Field("wave2On", g.wave2On);
    Field("wave3On", g.wave3On);
    Field("rocksOn", g.rocksOn);
    Field("introActive", g.introActive);
    Field("menuActive", g.menuActive);
    Field("menuSetupPending", g.menuSetupPending);
    Field("paused", g.paused);
    Field("levelLost", g.levelLost);
    Field("levelLoadPending", g.levelLoadPending);
    Field("flameShown", g.flameShown);
    Field("bombRequested", g.bombRequested);
    Field("bombFlying", g.bombFlying);
    Field("bombPickupOn", g.bombPickupOn);
    Field("repairPickupOn", g.repairPickupOn);
    Field("mouseMode", g.mouseMode);
    Field("mouseFire", g.mouseFire);
}

void WeaponFields() {
    Field("cannonTrigger", cannonTrigger);
    Field("leftMissileTrigger", leftMissileTrigger);
    Field("rightMissileTrigger", rightMissileTrigger);
    // The pools, record 1 first.
    const struct {
        const char* name;
        const TShot* pool;
    } pools[] = {{"cannonShots", cannonShots},
                 {"leftMissiles", leftMissiles},
                 {"rightMissiles", rightMissiles}};
    for (const auto& p : pools) {
        Key(p.name);
        out += '[';
        for (int i = 0; i < kShotCount; ++i) {
            const TShot& s = p.pool[i];
            char b[112];
            std::snprintf(b, sizeof b,
                          "%s{\"free\":%d,\"x\":%d,\"y\":%d,\"sideSpeed\":%d,\"angle\":%d}",
                          i ? "," : "", s.free ? 1 : 0, s.x, s.y, s.sideSpeed, s.angle);
            out += b;
        }
        out += ']';
    }
    Field("cannonNext", cannonNext);
    Field("leftMissileNext", leftMissileNext);
    Field("rightMissileNext", rightMissileNext);
    Field("cannonPhase", cannonPhase);
    Field("leftMissilePhase", leftMissilePhase);
    Field("rightMissilePhase", rightMissilePhase);
}

}  // namespace

std::string StateJson(long frame) {
    out.clear();
    out += "{\"frame\":";
    out += std::to_string(frame);
    GameStateFields();
    WeaponFields();
    return out;
}

bool OpenStateDump(const std::string& path) {
    dumpFile = std::fopen(path.c_str(), "w");
    if (dumpFile) out.reserve(1 << 16);
    return dumpFile != nullptr;
}

void CloseStateDump() {
    if (dumpFile) std::fclose(dumpFile);
    dumpFile = nullptr;
}

void WriteStateDump(long frame) {
    if (!dumpFile) return;
    StateJson(frame);
    out += ",\"sounds\":[" + TakeSounds() + "]";
    Field("timerInterval", CurrentTimerInterval());
    int left, top, width, height;
    CurrentPlayArea(left, top, width, height);
    char b[96];
    std::snprintf(b, sizeof b, ",\"playArea\":[%d,%d,%d,%d]", left, top, width, height);
    out += b;
    std::string calls = TakeTrace();
    if (!calls.empty() || TraceOn()) out += ",\"calls\":[" + calls + "]";
    out += "}\n";
    std::fputs(out.c_str(), dumpFile);
}
