// toplevels.cpp - the top-level window cache (see toplevels.h).
#include "x11/toplevels.h"

#include <algorithm>

namespace pmx::x11 {

TopLevelInfo *TopLevels::locate(uint32_t id)
{
    for (auto &t : list_)
        if (t.id == id) return &t;
    return nullptr;
}

void TopLevels::reset(std::vector<TopLevelInfo> bottomToTop)
{
    std::lock_guard lock(mutex_);
    list_ = std::move(bottomToTop);
}

void TopLevels::created(const TopLevelInfo &info)
{
    std::lock_guard lock(mutex_);
    if (TopLevelInfo *t = locate(info.id)) {
        *t = info;
        return;
    }
    list_.push_back(info);
}

void TopLevels::destroyed(uint32_t id)
{
    std::lock_guard lock(mutex_);
    std::erase_if(list_, [id](const TopLevelInfo &t) { return t.id == id; });
}

void TopLevels::configured(uint32_t id, int x, int y, int w, int h, uint32_t above, bool restack)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(list_.begin(), list_.end(), [id](auto &t) { return t.id == id; });
    if (it == list_.end()) return;
    it->x = x;
    it->y = y;
    it->width = w;
    it->height = h;
    if (!restack) return;
    TopLevelInfo moved = *it;
    list_.erase(it);
    if (above == 0) {
        list_.insert(list_.begin(), moved);
        return;
    }
    auto sib = std::find_if(list_.begin(), list_.end(), [above](auto &t) { return t.id == above; });
    if (sib == list_.end())
        list_.push_back(moved);
    else
        list_.insert(sib + 1, moved);
}

void TopLevels::mapped(uint32_t id, bool isMapped)
{
    std::lock_guard lock(mutex_);
    if (TopLevelInfo *t = locate(id)) {
        t->mapped = isMapped;
        if (isMapped) t->everMapped = true;
    }
}

void TopLevels::moveLocally(uint32_t id, std::optional<int> x, std::optional<int> y,
                            std::optional<int> w, std::optional<int> h)
{
    std::lock_guard lock(mutex_);
    if (TopLevelInfo *t = locate(id)) {
        if (x) t->x = *x;
        if (y) t->y = *y;
        if (w) t->width = *w;
        if (h) t->height = *h;
    }
}

void TopLevels::raiseLocally(uint32_t id, bool top)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(list_.begin(), list_.end(), [id](auto &t) { return t.id == id; });
    if (it == list_.end()) return;
    TopLevelInfo moved = *it;
    list_.erase(it);
    if (top)
        list_.push_back(moved);
    else
        list_.insert(list_.begin(), moved);
}

void TopLevels::update(uint32_t id, const std::function<void(TopLevelInfo &)> &change)
{
    std::lock_guard lock(mutex_);
    if (TopLevelInfo *t = locate(id)) change(*t);
}

std::optional<TopLevelInfo> TopLevels::find(uint32_t id) const
{
    std::lock_guard lock(mutex_);
    for (auto &t : list_)
        if (t.id == id) return t;
    return std::nullopt;
}

bool TopLevels::contains(uint32_t id) const
{
    std::lock_guard lock(mutex_);
    return std::any_of(list_.begin(), list_.end(), [id](auto &t) { return t.id == id; });
}

std::vector<TopLevelInfo> TopLevels::topFirst() const
{
    std::lock_guard lock(mutex_);
    return {list_.rbegin(), list_.rend()};
}

std::vector<uint32_t> TopLevels::idsTopFirst() const
{
    std::lock_guard lock(mutex_);
    std::vector<uint32_t> ids;
    ids.reserve(list_.size());
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) ids.push_back(it->id);
    return ids;
}

} // namespace pmx::x11
