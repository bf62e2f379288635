// toplevels.h - the cached state of every top-level window on the display.
//
// Kept current from the root's substructure and the windows' property events
// (the pump thread writes, any thread reads), so that position queries and the
// enumeration of top-level windows never cost a round trip per window.
// Coordinates are X's: root-relative, origin top-left.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pmx::x11 {

// Bits of the _PMX_INFO property that PM windows carry.
enum PmInfoFlags : uint32_t {
    PMINFO_PM = 0x1,       // a PM window of some pmx process
    PMINFO_INTERNAL = 0x2, // pmx infrastructure: never listed, never moved
    PMINFO_MINIMIZED = 0x4,
    PMINFO_VISIBLE = 0x8,  // WS_VISIBLE
};

struct TopLevelInfo {
    uint32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool mapped = false;
    bool everMapped = false;
    bool overrideRedirect = false;
    bool iconic = false;      // WM_STATE Iconic
    bool transient = false;   // WM_TRANSIENT_FOR set
    bool propsRead = false;
    std::string name;         // _NET_WM_NAME or WM_NAME
    std::string resClass;     // WM_CLASS class part
    uint32_t pid = 0;         // _NET_WM_PID
    // PM windows: _PMX_INFO = { flags, pid, tid, style, id, owner }, _PMX_CLASS, _PMX_SWITCH.
    uint32_t pmFlags = 0;
    uint32_t pmTid = 0;
    uint32_t pmStyle = 0;
    uint32_t pmId = 0;
    uint32_t pmOwner = 0;
    std::string pmClass;
    bool hasSwitchEntry = false;
    std::string switchTitle;
    uint32_t switchVisibility = 0;
    uint32_t switchJump = 0;
};

class TopLevels {
public:
    // Replaces the whole list (bottom to top), at start-up.
    void reset(std::vector<TopLevelInfo> bottomToTop);
    void created(const TopLevelInfo &info);           // goes on top
    void destroyed(uint32_t id);
    void configured(uint32_t id, int x, int y, int w, int h, uint32_t above, bool restack);
    void mapped(uint32_t id, bool isMapped);
    void moveLocally(uint32_t id, std::optional<int> x, std::optional<int> y,
                     std::optional<int> w, std::optional<int> h);
    void raiseLocally(uint32_t id, bool top);
    void update(uint32_t id, const std::function<void(TopLevelInfo &)> &change);

    std::optional<TopLevelInfo> find(uint32_t id) const;
    bool contains(uint32_t id) const;
    // Top first, as PM enumerates.
    std::vector<TopLevelInfo> topFirst() const;
    std::vector<uint32_t> idsTopFirst() const;

private:
    mutable std::mutex mutex_;
    std::vector<TopLevelInfo> list_; // bottom to top, as X stacks them
    TopLevelInfo *locate(uint32_t id);
};

} // namespace pmx::x11
