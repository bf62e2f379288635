// toplevels.cpp - the top-level window cache (see toplevels.h).
#include "x11/toplevels.h"

namespace pmx::x11 {

void TopLevels::restack(List::iterator it, List::iterator pos)
{
    if (it != pos) list_.splice(pos, list_, it);
}

void TopLevels::reset(std::vector<TopLevelInfo> bottomToTop)
{
    std::lock_guard lock(mutex_);
    list_.clear();
    index_.clear();
    for (auto &t : bottomToTop) {
        // A window listed twice keeps its upper place.
        if (auto old = index_.find(t.id); old != index_.end()) list_.erase(old->second);
        index_[t.id] = list_.insert(list_.end(), std::move(t));
    }
}

void TopLevels::created(const TopLevelInfo &info)
{
    std::lock_guard lock(mutex_);
    if (auto it = index_.find(info.id); it != index_.end()) {
        *it->second = info;
        return;
    }
    index_[info.id] = list_.insert(list_.end(), info);
}

void TopLevels::destroyed(uint32_t id)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it == index_.end()) return;
    list_.erase(it->second);
    index_.erase(it);
}

void TopLevels::configured(uint32_t id, int x, int y, int w, int h, uint32_t above, bool restackIt)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it == index_.end()) return;
    TopLevelInfo &t = *it->second;
    t.x = x;
    t.y = y;
    t.width = w;
    t.height = h;
    if (!restackIt) return;
    if (above == 0) {
        restack(it->second, list_.begin());
        return;
    }
    auto sib = index_.find(above);
    if (sib == index_.end() || sib->second == it->second)
        restack(it->second, list_.end());
    else
        restack(it->second, std::next(sib->second));
}

void TopLevels::mapped(uint32_t id, bool isMapped)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it == index_.end()) return;
    it->second->mapped = isMapped;
    if (isMapped) it->second->everMapped = true;
}

void TopLevels::moveLocally(uint32_t id, std::optional<int> x, std::optional<int> y,
                            std::optional<int> w, std::optional<int> h)
{
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it == index_.end()) return;
    TopLevelInfo &t = *it->second;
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
    std::lock_guard lock(mutex_);
    auto it = index_.find(id);
    if (it != index_.end()) change(*it->second);
}

std::optional<TopLevelInfo> TopLevels::find(uint32_t id) const
{
    std::optional<TopLevelInfo> out;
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
