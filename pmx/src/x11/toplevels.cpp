// toplevels.cpp - the top-level window cache (see toplevels.h).
#include "x11/toplevels.h"

namespace pmx::x11 {

// Keeps window records in a stacking-ordered list, with two hash maps holding iterators into it:
// index_ by window id and children_ by the root's child. Methods fed by root events look up
// through children_, those given a window id through index_, and both reach the same list node.
// Nodes are spliced or rewritten in place, so stored iterators stay valid until their node is
// erased. One non-recursive mutex guards all three containers; restack and erase take no lock and
// rely on the caller holding it.
void TopLevelInfo::takeProperties(const TopLevelInfo &fresh)
{
    // Fields are overwritten unconditionally, so a property fresh left at its default clears the
    // cached value.
    name = fresh.name;
    resClass = fresh.resClass;
    pid = fresh.pid;
    iconic = fresh.iconic;
    transient = fresh.transient;
    propsRead = fresh.propsRead;
    pmFlags = fresh.pmFlags;
    pmTid = fresh.pmTid;
    pmStyle = fresh.pmStyle;
    pmId = fresh.pmId;
    pmOwner = fresh.pmOwner;
    pmClass = fresh.pmClass;
    hasSwitchEntry = fresh.hasSwitchEntry;
    switchTitle = fresh.switchTitle;
    switchVisibility = fresh.switchVisibility;
    switchJump = fresh.switchJump;
    // Only ever turns true: an iconic window counts as once mapped, though it may be unmapped now.
    everMapped = everMapped || fresh.iconic;
}

void TopLevels::restack(List::iterator it, List::iterator pos)
{
    // splice relinks the node without copying the record, so neither map needs updating.
    if (it != pos) list_.splice(pos, list_, it);
}

void TopLevels::reset(std::vector<TopLevelInfo> bottomToTop)
{
    std::lock_guard lock(mutex_);
    list_.clear();
    index_.clear();
    children_.clear();
    for (auto &t : bottomToTop) {
        // A window listed twice keeps its upper place.
        if (auto old = index_.find(t.id); old != index_.end()) {
            // Runs before the node is freed, because rootChild() reads the record.
            children_.erase(old->second->rootChild());
            list_.erase(old->second);
        }
        auto it = list_.insert(list_.end(), std::move(t));
        index_[it->id] = it;
        children_[it->rootChild()] = it;
    }
}

void TopLevels::created(const TopLevelInfo &info)
{
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(info.id); it != index_.end()) {
        // Back on the root from a manager's frame (or created again): its own child now.
        children_.erase(it->second->rootChild());
        *it->second = info;
        // Filed under the new root child; the node is reused, so its index_ entry still holds.
        children_[info.rootChild()] = it->second;
        return;
    }
    auto it = list_.insert(list_.end(), info);
    index_[info.id] = it;
    children_[info.rootChild()] = it;
}

void TopLevels::erase(List::iterator it)
{
    // it is a copy of the map's iterator, so it survives this removal. The node goes last, since
    // its id and rootChild() are still read here.
    index_.erase(it->id);
    // The entry is dropped only if it still points at this record, not at another filed under the
    // same child.
    if (auto c = children_.find(it->rootChild()); c != children_.end() && c->second == it) children_.erase(c);
    list_.erase(it);
}

void TopLevels::destroyed(uint32_t id)
{
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(id); it != index_.end()) erase(it->second);
}

uint32_t TopLevels::rootChildDestroyed(uint32_t child)
{
    std::lock_guard lock(mutex_);
    auto it = children_.find(child);
    if (it == children_.end()) return 0;
    // Saved first, as erase frees the record. For a frame this is the client's id.
    const uint32_t id = it->second->id;
    erase(it->second);
    return id;
}

uint32_t TopLevels::configured(uint32_t child, int x, int y, int w, int h, int border, uint32_t above, bool restackIt)
{
    std::lock_guard lock(mutex_);
    auto it = children_.find(child);
    if (it == children_.end()) return 0;
    TopLevelInfo &t = *it->second;
    t.border = border;
    if (t.frame) {
        // A framed record stores the outer size: 800x600 with border 2 becomes 804x604. An
        // unframed window keeps its size without the border.
        w += 2 * border;
        h += 2 * border;
        if (w != t.width || h != t.height) t.insetsKnown = false;
    }
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    if (!restackIt) return t.id;
    if (above == 0) {
        restack(it->second, list_.begin());
        return t.id;
    }
    // A sibling that is unknown, or the record itself, sends the record to the top. Otherwise it
    // goes just after the sibling: in A, B, C (bottom first), putting C above A gives A, C, B.
    auto sib = children_.find(above);
    if (sib == children_.end() || sib->second == it->second)
        restack(it->second, list_.end());
    else
        restack(it->second, std::next(sib->second));
    return t.id;
}

uint32_t TopLevels::mapped(uint32_t child, bool isMapped)
{
    std::lock_guard lock(mutex_);
    auto it = children_.find(child);
    if (it == children_.end()) return 0;
    it->second->mapped = isMapped;
    // Unmapping leaves this set.
    if (isMapped) it->second->everMapped = true;
    return it->second->id;
}

bool TopLevels::adopt(const TopLevelInfo &client, uint32_t frame)
{
    std::lock_guard lock(mutex_);
    auto f = children_.find(frame);
    // Checked before anything is modified, so a refusal leaves the cache as it was.
    if (f == children_.end() || f->second->frame || f->second->id == client.id) return false;
    TopLevelInfo info = client;
    const TopLevelInfo &holder = *f->second;
    info.frame = frame;
    info.x = holder.x;
    info.y = holder.y;
    info.border = holder.border;
    // The same outer size configured computes, so the next event for an unchanged frame does not
    // look like a resize.
    info.width = holder.width + 2 * holder.border;
    info.height = holder.height + 2 * holder.border;
    info.mapped = holder.mapped;
    info.everMapped = info.everMapped || holder.everMapped;
    info.insetsKnown = false;
    info.moving = false;
    // The client's own record must go before its id is indexed again. f stays valid, since erasing
    // from an unordered_map invalidates only the erased element.
    if (auto c = index_.find(client.id); c != index_.end()) erase(c->second);
    // The frame's record becomes the client's, where the frame stands.
    auto at = f->second;
    // Must precede the assignment, which replaces the frame's id with the client's.
    index_.erase(at->id);
    *at = std::move(info);
    index_[at->id] = at;
    children_[frame] = at;
    return true;
}

uint32_t TopLevels::reportedId(uint32_t child) const
{
    std::lock_guard lock(mutex_);
    auto it = children_.find(child);
    return it == children_.end() ? child : it->second->id;
}

void TopLevels::moveLocally(uint32_t id, std::optional<int> x, std::optional<int> y,
                            std::optional<int> w, std::optional<int> h)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it == index_.end()) return;
    TopLevelInfo &t = *it->second;
    // Arguments left empty keep the cached value.
    if (x) t.x = *x;
    if (y) t.y = *y;
    if (w) t.width = *w;
    if (h) t.height = *h;
}

void TopLevels::raiseLocally(uint32_t id, bool top)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it == index_.end()) return;
    restack(it->second, top ? list_.end() : list_.begin());
}

void TopLevels::update(uint32_t id, const std::function<void(TopLevelInfo &)> &change)
{
    // change runs under the lock, so it must not call back into the cache. It must also leave id
    // and frame alone, as the maps are keyed by them.
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it != index_.end()) change(*it->second);
}

std::optional<TopLevelInfo> TopLevels::find(uint32_t id) const
{
    std::optional<TopLevelInfo> out;
    // read takes the lock itself; locking here as well would deadlock.
    read(id, [&](const TopLevelInfo &t) { out = t; });
    return out;
}

bool TopLevels::contains(uint32_t id) const
{
    std::lock_guard lock(mutex_);
    return index_.count(id) != 0;
}

std::vector<TopLevelInfo> TopLevels::topFirst() const
{
    std::lock_guard lock(mutex_);
    return {list_.rbegin(), list_.rend()};
}

std::vector<uint32_t> TopLevels::idsTopFirst() const
{
    return idsTopFirst([](const TopLevelInfo &) { return true; });
}

} // namespace pmx::x11
