#pragma once
// The physics world's broadphase: sweep and prune along z, the track's axis. Each proxy's
// bounds sit in a list sorted by their lower z; a query finds the first bounds that can reach
// its own lower z by binary search and walks up to its upper z. To keep that walk short when
// a few volumes are very long (a road, the water under the level), bounds are grouped by
// their length along z in powers of two, each group a sorted list of its own, so a query
// only ever skips bounds no longer than the longest in the group.
//
// Finding where a query's z range starts in a long list goes through a coarse table of
// buckets over z, so it costs the same however long the track is.
//
// Changes (Insert, Update, Remove) mark a group unsorted; Finalize restores the order, and a
// query needs a finalized broadphase. Proxies are the caller's small integers.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/physics/WorldShape.h"

namespace platform {

class Broadphase {
public:
    void Insert(std::uint32_t proxy, const Aabb& box);
    void Update(std::uint32_t proxy, const Aabb& box);
    void Remove(std::uint32_t proxy);
    // Re-sorts the groups that changed. Sorting is by (lower z, proxy), so the walk order, and
    // with it the order of overlap results, depends only on where things are.
    void Finalize();
    bool NeedsFinalize() const { return _unsorted != 0; }
    std::size_t Count() const;
    // Makes room for `proxies` proxies in all and, in each group, for as many entries again as
    // it holds (at least `groupMargin` more), so that growth up to that point allocates nothing.
    void Reserve(std::size_t proxies, std::size_t groupMargin);

    // Calls visit(proxy) for every proxy whose bounds overlap `box`, each once. `box` is read
    // again at every step, so the visitor may shrink it (a cast that found a hit narrows its
    // search). Descending walks each group from high z down, for casts heading towards -z.
    template <class Visit>
    void Sweep(const Aabb& box, bool descending, Visit&& visit) const;

    // Calls visit(proxyA, proxyB) once for every pair of proxies whose bounds overlap, among
    // the proxies for which takes(proxy) is true (the others, such as volumes that can touch
    // nothing, never enter the sweep and cost one call each): one sweep up z over all groups
    // at once, keeping the bounds still open at the current z.
    template <class Takes, class Visit>
    void Pairs(Takes&& takes, Visit&& visit);

private:
    static constexpr int kGroups = 20;
    struct Entry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        std::uint32_t proxy;
    };
    struct Group {
        std::vector<Entry> entries;
        float reach = 0.0f;  // at least the longest z length in the group
        std::uint32_t changes = 0;
        // Where to start looking for a z: index[k] is the first entry at or above
        // origin + k / scale. Rebuilt by the first query after the group changed.
        mutable std::vector<std::uint32_t> index;
        mutable float origin = 0.0f;
        mutable float scale = 0.0f;
        mutable bool indexStale = true;
    };
    struct Where {
        std::int32_t group = -1;
        std::uint32_t index = 0;
    };

    // Index of the first entry of `group` whose minZ is >= z (or > z with strictly).
    static std::size_t FirstAbove(const Group& group, float z, bool strictly);
    static void BuildIndex(const Group& group);
    static int GroupOf(const Aabb& box);
    static Entry MakeEntry(std::uint32_t proxy, const Aabb& box);
    static float Reach(const Entry& e);
    void MarkChanged(int group);

    Group _groups[kGroups];
    std::vector<Where> _where;    // by proxy
    std::uint32_t _occupied = 0;  // bit per non-empty group
    std::uint32_t _unsorted = 0;  // bit per group waiting for Finalize
    std::vector<Entry> _open;     // Pairs' scratch: bounds the sweep has entered, not left
};

template <class Visit>
void Broadphase::Sweep(const Aabb& box, bool descending, Visit&& visit) const {
    std::uint32_t groups = _occupied;
    while (groups != 0) {
        // A visitor that emptied the box has all it wants.
        if (box.min.z > box.max.z)
            return;
        const int g = std::countr_zero(groups);
        groups &= groups - 1;
        const Group& group = _groups[g];
        const Entry* e = group.entries.data();
        const std::size_t n = group.entries.size();
        auto touches = [&box](const Entry& x) {
            return x.maxZ >= box.min.z && x.minZ <= box.max.z && x.minX <= box.max.x &&
                   x.maxX >= box.min.x && x.minY <= box.max.y && x.maxY >= box.min.y;
        };
        if (!descending) {
            const float from = box.min.z - group.reach;
            for (std::size_t i = FirstAbove(group, from, false); i < n && e[i].minZ <= box.max.z;
                 ++i) {
                if (touches(e[i]))
                    visit(e[i].proxy);
            }
        } else {
            std::size_t i = FirstAbove(group, box.max.z, true);
            while (i > 0) {
                --i;
                if (e[i].minZ < box.min.z - group.reach)
                    break;
                if (touches(e[i]))
                    visit(e[i].proxy);
            }
        }
    }
}

template <class Takes, class Visit>
void Broadphase::Pairs(Takes&& takes, Visit&& visit) {
    std::size_t next[kGroups] = {};
    _open.clear();
    for (;;) {
        // The next bounds up z among the groups' sorted lists.
        int from = -1;
        float lowest = 0.0f;
        for (std::uint32_t groups = _occupied; groups != 0; groups &= groups - 1) {
            const int g = std::countr_zero(groups);
            const auto& list = _groups[g].entries;
            if (next[g] < list.size() && (from < 0 || list[next[g]].minZ < lowest)) {
                from = g;
                lowest = list[next[g]].minZ;
            }
        }
        if (from < 0)
            break;
        const Entry e = _groups[from].entries[next[from]++];
        if (!takes(e.proxy))
            continue;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < _open.size(); ++k) {
            const Entry& o = _open[k];
            if (o.maxZ < e.minZ)
                continue;  // left behind: closed for good
            _open[kept++] = o;
            if (o.minX <= e.maxX && o.maxX >= e.minX && o.minY <= e.maxY && o.maxY >= e.minY) {
                visit(o.proxy, e.proxy);
            }
        }
        _open.resize(kept);
        _open.push_back(e);
    }
}

}  // namespace platform
