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
// Pairs come from a second list of every proxy, one sorted axis over all lengths, kept from
// step to step: things move a little each frame, so restoring its order is an insertion sort
// over a nearly sorted list, and the pair walk from each bounds stops at the first bounds
// that starts past its upper z.
//
// Changes (Insert, Update, Remove) mark a group and the axis unsorted; Finalize restores the
// order, and a query or a pair walk needs a finalized broadphase. Proxies are the caller's
// small integers.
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
    // Re-sorts the groups and the pair axis that changed. Sorting is by (lower z, proxy), so the
    // walk order, and with it the order of overlap results, depends only on where things are.
    void Finalize();
    bool NeedsFinalize() const { return _unsorted != 0 || _axisUnsorted; }
    std::size_t Count() const;
    // Makes room for `proxies` proxies in all and, in each group, for as many entries again as
    // it holds (at least `groupMargin` more), so that growth up to that point allocates nothing.
    void Reserve(std::size_t proxies, std::size_t groupMargin);

    // Each proxy carries a layer bit of the caller's (all bits when inserted), so a query
    // passes over the proxies it does not want without looking them up.
    void SetLayerBit(std::uint32_t proxy, std::uint32_t bit);

    // Calls visit(proxy) for every proxy whose bounds overlap `box` and whose layer bit is in
    // `layers`, each once. `box` is read again at every step, so the visitor may shrink it (a
    // cast that found a hit narrows its search). Descending walks each group from high z
    // down, for casts heading towards -z.
    template <class Visit>
    void Sweep(const Aabb& box, bool descending, std::uint32_t layers, Visit&& visit) const;

    // Each proxy carries a tag of the caller's (NO_PAIRS when inserted): what the pair walk
    // needs to know of it without looking it up. A proxy tagged NO_PAIRS is in no pair.
    static constexpr std::uint32_t NO_PAIRS = 0;
    void SetTag(std::uint32_t proxy, std::uint32_t tag) { _axis[_where[proxy].axis].tag = tag; }

    // Calls visit(proxyA, proxyB) once for every pair of tagged proxies whose bounds overlap
    // and for which accepts(tagA, tagB) is true, proxyA the one lower on the axis (by lower z,
    // then proxy). The order of the calls is the axis order of proxyA, then of proxyB.
    template <class Accepts, class Visit>
    void Pairs(Accepts&& accepts, Visit&& visit) const;

private:
    static constexpr int kGroups = 20;
    struct Entry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        std::uint32_t proxy;
        std::uint32_t layerBit;
    };
    struct Group {
        std::vector<Entry> entries;
        float reach = 0.0f;  // at least the longest z length in the group
        std::uint32_t changes = 0;
        // Where to start looking for a z: index[k] was the first entry at or above
        // origin + k / scale when it was built. Entries that moved since make it a hint that
        // may be a little off either way (a lookup steps back and forth from it to the exact
        // place); it is built again once the count changed or about every entry has moved.
        mutable std::vector<std::uint32_t> index;
        mutable float origin = 0.0f;
        mutable float scale = 0.0f;
        mutable std::size_t indexedCount = 0;
        mutable std::size_t indexDrift = 0;
    };
    struct AxisEntry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        std::uint32_t proxy;
        std::uint32_t tag;
    };
    struct Where {
        std::int32_t group = -1;
        std::uint32_t index = 0;
        std::uint32_t axis = 0;
    };

    // Index of the first entry of `group` whose minZ is >= z (or > z with strictly).
    static std::size_t FirstAbove(const Group& group, float z, bool strictly);
    static void BuildIndex(const Group& group);
    static int GroupOf(const Aabb& box);
    static Entry MakeEntry(std::uint32_t proxy, const Aabb& box, std::uint32_t layerBit);
    static float Reach(const Entry& e);
    void MarkChanged(int group);
    void InsertInGroup(std::uint32_t proxy, const Aabb& box, std::uint32_t layerBit);
    // Returns the entry's layer bit.
    std::uint32_t RemoveFromGroup(std::uint32_t proxy);
    void SortAxis();
    // Orders `v` by (lower z, proxy) and keeps `_where[proxy].*Place` pointing at each entry.
    // `changes` entries moved since the last sort: when they are few the list is nearly sorted,
    // and an insertion sort is linear and updates only the places it shifts. Returns whether it
    // sorted in full instead.
    template <std::uint32_t Where::*Place, class E>
    bool SortByLowerZ(std::vector<E>& v, std::uint32_t changes);

    Group _groups[kGroups];
    std::vector<Where> _where;     // by proxy
    std::uint32_t _occupied = 0;   // bit per non-empty group
    std::uint32_t _unsorted = 0;   // bit per group waiting for Finalize
    std::vector<AxisEntry> _axis;  // every proxy, by (lower z, proxy) once finalized
    std::uint32_t _axisChanges = 0;
    bool _axisUnsorted = false;
};

template <class Visit>
void Broadphase::Sweep(const Aabb& box, bool descending, std::uint32_t layers,
                       Visit&& visit) const {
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
        auto touches = [&box, layers](const Entry& x) {
            return (x.layerBit & layers) != 0 && x.maxZ >= box.min.z && x.minZ <= box.max.z &&
                   x.minX <= box.max.x && x.maxX >= box.min.x && x.minY <= box.max.y &&
                   x.maxY >= box.min.y;
        };
        // Sorted by lower z: a group wholly above the box, or whose every entry starts too
        // low to reach it, has nothing to visit.
        if (n == 0 || e[0].minZ > box.max.z)
            continue;
        if (!descending) {
            const float from = box.min.z - group.reach;
            if (e[n - 1].minZ < from)
                continue;
            for (std::size_t i = FirstAbove(group, from, false); i < n && e[i].minZ <= box.max.z;
                 ++i) {
                if (touches(e[i]))
                    visit(e[i].proxy);
            }
        } else {
            if (e[n - 1].minZ < box.min.z - group.reach)
                continue;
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

template <class Accepts, class Visit>
void Broadphase::Pairs(Accepts&& accepts, Visit&& visit) const {
    const AxisEntry* e = _axis.data();
    const std::size_t n = _axis.size();
    for (std::size_t i = 0; i < n; ++i) {
        const AxisEntry a = e[i];
        if (a.tag == NO_PAIRS)
            continue;
        for (std::size_t j = i + 1; j < n && e[j].minZ <= a.maxZ; ++j) {
            const AxisEntry& b = e[j];
            if (b.tag != NO_PAIRS && b.minX <= a.maxX && b.maxX >= a.minX && b.minY <= a.maxY &&
                b.maxY >= a.minY && accepts(a.tag, b.tag)) {
                visit(a.proxy, b.proxy);
            }
        }
    }
}

}  // namespace platform
