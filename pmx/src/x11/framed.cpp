// framed.cpp - the clients of another window manager (see display.h): which windows are
// its clients, finding each in the frame the manager put it into (the top-level cache then
// holds the client in the frame's place), and moving them through the manager.
#include "x11/display.h"

#include "x11/xcb_util.h"

#include <xcb/xcb.h>

#include <algorithm>

namespace pmx::x11 {

bool Display::besideManager()
{
    const int known = besideManager_.load(std::memory_order_relaxed);
    if (known >= 0) return known == 1;
    // pmx's own manager frames X programs in PM frames: those are the top-level windows.
    const auto name = windowManagerName();
    const bool beside = name && *name != "pmx";
    besideManager_.store(beside ? 1 : 0, std::memory_order_relaxed);
    return beside;
}

uint32_t Display::rootChildOf(uint32_t window)
{
    for (int depth = 0; window && window != root_ && depth < 32; ++depth) {
        Reply t(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, window), nullptr));
        if (!t) return 0;
        if (t->parent == root_) return window;
        window = t->parent;
    }
    return 0;
}

void Display::reparentedAway(uint32_t window, uint32_t parent)
{
    auto client = topLevels_.find(window);
    // A window of pmx's infrastructure, a menu or a window that was never listed has no frame
    // to stand for; nor has an X program pmx's own manager put into a PM frame (that frame is
    // the top-level window), nor a window embedded by another program while no manager runs.
    // (The manager is asked about first: without another one, nothing costs a round trip.)
    const bool candidate = client && !client->overrideRedirect && !(client->pmFlags & PMINFO_INTERNAL);
    uint32_t frame = candidate && besideManager() ? rootChildOf(parent) : 0;
    if (frame) {
        bool pmFrame = true;
        topLevels_.read(frame, [&](const TopLevelInfo &f) { pmFrame = (f.pmFlags & PMINFO_PM) != 0; });
        if (pmFrame) frame = 0;
    }
    if (!frame || !topLevels_.adopt(*client, frame)) topLevels_.destroyed(window);
}

std::vector<uint32_t> Display::managedClients()
{
    auto clients = getCardinals(root_, atom("_NET_CLIENT_LIST_STACKING"));
    if (!clients || clients->empty()) clients = getCardinals(root_, atom("_NET_CLIENT_LIST"));
    return clients.value_or(std::vector<uint32_t>());
}

std::optional<TopLevelInfo> Display::readClient(uint32_t client)
{
    Reply a(xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, client), nullptr));
    if (!a || a->override_redirect) return std::nullopt;
    TopLevelInfo info;
    readProperties(client, info);
    selectForeignEvents(client);
    info.id = client;
    return info;
}

void Display::adoptClients(std::vector<TopLevelInfo> &list)
{
    if (!besideManager()) return;
    for (uint32_t c : managedClients()) {
        if (std::any_of(list.begin(), list.end(), [&](const TopLevelInfo &t) { return t.id == c; })) continue;
        const uint32_t frame = rootChildOf(c);
        auto holder = std::find_if(list.begin(), list.end(), [&](const TopLevelInfo &t) { return t.id == frame; });
        if (holder == list.end() || holder->frame || (holder->pmFlags & PMINFO_PM)) continue;
        auto info = readClient(c);
        if (!info) continue;
        info->frame = frame;
        info->x = holder->x;
        info->y = holder->y;
        info->border = holder->border;
        info->width = holder->width + 2 * holder->border;
        info->height = holder->height + 2 * holder->border;
        info->mapped = holder->mapped;
        info->everMapped = holder->everMapped || info->iconic;
        *holder = std::move(*info);
    }
}

void Display::clientListChanged()
{
    if (!desktopKept_.load(std::memory_order_acquire) || !besideManager()) return;
    // A client the manager had framed before this process listened (the cache was read in
    // between), found now that the manager lists it.
    for (uint32_t c : managedClients()) {
        if (topLevels_.contains(c)) continue;
        const uint32_t frame = rootChildOf(c);
        bool plain = false;
        topLevels_.read(frame, [&](const TopLevelInfo &f) { plain = !f.frame && !(f.pmFlags & PMINFO_PM); });
        if (!frame || frame == c || !plain) continue;
        if (auto info = readClient(c)) topLevels_.adopt(*info, frame);
    }
}

void Display::moveFramed(uint32_t client, int x, int y, std::optional<int> width, std::optional<int> height)
{
    std::optional<TopLevelInfo> t = topLevels_.find(client);
    if (!t || !t->frame) return;
    if (!t->insetsKnown) {
        // Where the client is in its frame, asked once (again only when the frame changes size):
        // the manager's _NET_FRAME_EXTENTS are not always set (i3 sets none), the tree is.
        auto fc = xcb_get_geometry(conn_, t->frame);
        auto cc = xcb_get_geometry(conn_, client);
        auto pc = xcb_translate_coordinates(conn_, client, root_, 0, 0);
        Reply f(xcb_get_geometry_reply(conn_, fc, nullptr));
        Reply c(xcb_get_geometry_reply(conn_, cc, nullptr));
        Reply p(xcb_translate_coordinates_reply(conn_, pc, nullptr));
        if (!f || !c || !p) return; // gone
        t->insetX = p->dst_x - f->x;
        t->insetY = p->dst_y - f->y;
        t->insetWidth = f->width + 2 * f->border_width - c->width;
        t->insetHeight = f->height + 2 * f->border_width - c->height;
        t->insetsKnown = true;
    }
    const bool asClient = requestMeans_.load(std::memory_order_relaxed) == 2;
    topLevels_.update(client, [&](TopLevelInfo &r) {
        r.insetX = t->insetX;
        r.insetY = t->insetY;
        r.insetWidth = t->insetWidth;
        r.insetHeight = t->insetHeight;
        r.insetsKnown = true;
        r.moving = !asClient && (t->insetX || t->insetY);
        r.movingX = x;
        r.movingY = y;
    });
    configure(client, asClient ? x + t->insetX : x, asClient ? y + t->insetY : y,
              width ? std::optional<int>(*width - t->insetWidth) : std::nullopt,
              height ? std::optional<int>(*height - t->insetHeight) : std::nullopt);
}

void Display::framedMoveSeen(uint32_t client, int x, int y)
{
    bool resend = false;
    int toX = 0, toY = 0;
    topLevels_.update(client, [&](TopLevelInfo &t) {
        if (!t.moving) return;
        if (x == t.movingX && y == t.movingY) {
            t.moving = false;
            int unknown = 0;
            requestMeans_.compare_exchange_strong(unknown, 1, std::memory_order_relaxed);
            return;
        }
        if (x == t.movingX - t.insetX && y == t.movingY - t.insetY) {
            t.moving = false;
            // The manager put the client where the frame was to go: it takes such positions as
            // the client's. The frame goes on to its place, and so do all moves from now on.
            requestMeans_.store(2, std::memory_order_relaxed);
            resend = true;
            // Where it is going, as for every move asked (see moveLocally).
            t.x = t.movingX;
            t.y = t.movingY;
            toX = t.movingX + t.insetX;
            toY = t.movingY + t.insetY;
        }
        // Anything else (the manager keeping it on the screen, a move by someone else) is left
        // to whoever watches where the window stands.
        t.moving = false;
    });
    if (!resend) return;
    configure(client, toX, toY, std::nullopt, std::nullopt);
    flush();
}

} // namespace pmx::x11
