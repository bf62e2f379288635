// toplevels.h - the cached state of every top-level window on the display.
//
// Kept current from the root's substructure and the windows' property events
// (the pump thread writes, any thread reads), so that position queries and the
// enumeration of top-level windows never cost a round trip per window.
// Records are kept in X's stacking order and found by id in constant time;
// readers look at a record in place (read) rather than copying it.
// Coordinates are X's: root-relative, origin top-left.
//
// Beside another window manager a program's window is not a child of the root: the manager
// put it into a frame of its own. Then the record is the program's window (the managed client,
// what PM programs see as the top-level window), holding the frame's place in the stack and the
// frame's geometry; events about the root's children find it through its frame.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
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
    int border = 0; // the X border of the root's child (the frame's is counted in its size)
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
    // Beside another window manager: the root's child (the manager's frame) that holds this
    // client; 0 when the window is a child of the root itself.
    uint32_t frame = 0;
    // The client's place in its frame (root position less the frame's) and how much larger the
    // frame is; known once asked (insetsKnown), asked again when the frame changes size.
    int insetX = 0, insetY = 0, insetWidth = 0, insetHeight = 0;
    bool insetsKnown = false;
    // A move asked of the manager: where the frame is to go (see Display::moveFramed).
    bool moving = false;
    int movingX = 0, movingY = 0;
    // Takes the properties read anew (Display::readProperties) from fresh.
    void takeProperties(const TopLevelInfo &fresh);
    // The root's child that stands for this record in the stack.
    uint32_t rootChild() const { return frame ? frame : id; }
};

class TopLevels {
public:
    // Replaces the whole list (bottom to top), at start-up.
    void reset(std::vector<TopLevelInfo> bottomToTop);
    void created(const TopLevelInfo &info);           // goes on top
    // The record of id leaves (a window of this process destroyed, or one that left the root).
    void destroyed(uint32_t id);
    // The events of the root's children: each finds the record the child stands for (itself, or
    // the client in a manager's frame) and returns that record's id; 0 when there is none.
    uint32_t rootChildDestroyed(uint32_t child);
    // above: the sibling it now lies on (0: the bottom); restack: whether the order changed.
    // A manager's frame counts with its border: x, y is its outer corner, and so is its size.
    uint32_t configured(uint32_t child, int x, int y, int w, int h, int border, uint32_t above, bool restack);
    uint32_t mapped(uint32_t child, bool isMapped);
    // The record of client (a child of the root until now, or read anew) becomes the one of the
    // manager's frame, the root's child frame: it takes the frame's place and geometry; a record
    // of its own that the client had goes. False, and nothing changes, when the frame is unknown
    // or holds a client already.
    bool adopt(const TopLevelInfo &client, uint32_t frame);
    // The id of the record the root's child stands for (child itself when it stands for none).
    uint32_t reportedId(uint32_t child) const;
    void moveLocally(uint32_t id, std::optional<int> x, std::optional<int> y,
                     std::optional<int> w, std::optional<int> h);
    void raiseLocally(uint32_t id, bool top);
    void update(uint32_t id, const std::function<void(TopLevelInfo &)> &change);

    // Calls look(record) under the cache's lock, without copying; false when id is not cached.
    // look must not call back into the cache.
    template <typename Look> bool read(uint32_t id, Look &&look) const
    {
        std::lock_guard lock(mutex_);
        auto it = index_.find(id);
        if (it == index_.end()) return false;
        look(static_cast<const TopLevelInfo &>(*it->second));
        return true;
    }
    // A copy of the record of id.
    std::optional<TopLevelInfo> find(uint32_t id) const;
    bool contains(uint32_t id) const;
    // Top first, as PM enumerates.
    std::vector<TopLevelInfo> topFirst() const;
    std::vector<uint32_t> idsTopFirst() const;
    // The ids, top first, of the records for which keep(record) is true (under the lock).
    template <typename Keep> std::vector<uint32_t> idsTopFirst(Keep &&keep) const
    {
        std::lock_guard lock(mutex_);
        std::vector<uint32_t> ids;
        ids.reserve(list_.size());
        for (auto it = list_.rbegin(); it != list_.rend(); ++it)
            if (keep(static_cast<const TopLevelInfo &>(*it))) ids.push_back(it->id);
        return ids;
    }

private:
    using List = std::list<TopLevelInfo>;
    // Moves the record at it to just before pos (list_.end(): the top).
    void restack(List::iterator it, List::iterator pos);
    // Removes the record at it from the list and both indexes.
    void erase(List::iterator it);

    mutable std::mutex mutex_;
    List list_; // bottom to top, as X stacks them
    std::unordered_map<uint32_t, List::iterator> index_;    // by id
    std::unordered_map<uint32_t, List::iterator> children_; // by the root's child (rootChild())
};

} // namespace pmx::x11
