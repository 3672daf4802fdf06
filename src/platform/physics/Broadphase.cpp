/*
 * Stores every proxy twice, in the group for its z length and on the shared pair axis, with _where
 * giving both positions. Insert, Update and Remove edit the two lists at once but leave reordering
 * to Finalize, which sorts just what was flagged. Whatever moves an entry in either list must also
 * write its new place to _where, or later calls would edit another proxy's entry. FirstAbove gives
 * queries their starting point in a group and rebuilds that group's bucket index when it has gone
 * stale.
 */
#include "platform/physics/Broadphase.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Group 0 takes lengths up to 1 and each next group doubles the limit, so a length of 5 passes 1,
// 2 and 4 and lands in group 3. The last group takes whatever is longer, and a NaN length too,
// because the negated test stays true for it.
int Broadphase::GroupOf(const Aabb& box) {
    float length = box.max.z - box.min.z;
    int g = 0;
    float limit = 1.0f;
    while (!(length <= limit) && g < kGroups - 1) {
        limit *= 2.0f;
        ++g;
    }
    return g;
}

Broadphase::Entry Broadphase::MakeEntry(std::uint32_t proxy, const Aabb& box,
                                        std::uint32_t layerBit) {
    return {box.min.z, box.max.z, box.min.x, box.max.x, box.min.y, box.max.y, proxy, layerBit};
}

float Broadphase::Reach(const Entry& e) {
    // A little more than the length, so rounding in `min.z - reach` cannot skip an entry
    // whose upper end just touches a query.
    float length = e.maxZ - e.minZ;
    // The margin grows with the coordinate as well as the length, as float rounding does: bounds
    // from z 90 to 100 reach about 10.0002.
    return length + std::fabs(length) * 1e-5f + std::fabs(e.maxZ) * 1e-6f + 1e-6f;
}

// The two counters are reset separately: Finalize clears changes after sorting, BuildIndex clears
// indexDrift.
void Broadphase::MarkChanged(int group) {
    _unsorted |= 1u << group;
    ++_groups[group].changes;
    ++_groups[group].indexDrift;
}

// Needs a non-empty group sorted by minZ, since it takes the span from the first and last entries.
// With 100 entries over a span of 200 it makes 50 buckets, each 4 wide.
void Broadphase::BuildIndex(const Group& group) {
    const auto& e = group.entries;
    const std::size_t n = e.size();
    // About two entries a bucket.
    std::size_t buckets = std::max<std::size_t>(1, n / 2);
    group.origin = e.front().minZ;
    const float span = e.back().minZ - group.origin;
    // With no usable span the scale becomes 0, so FirstAbove starts at entry 0 and walks.
    if (!(span > 0.0f) || !std::isfinite(span))
        buckets = 1;
    group.scale = buckets > 1 ? static_cast<float>(buckets) / span : 0.0f;
    group.index.resize(buckets + 1);
    std::size_t i = 0;
    for (std::size_t k = 0; k <= buckets; ++k) {
        const float bound =
            k == 0 ? group.origin : group.origin + static_cast<float>(k) / group.scale;
        while (i < n && e[i].minZ < bound)
            ++i;
        group.index[k] = static_cast<std::uint32_t>(i);
    }
    group.indexedCount = n;
    group.indexDrift = 0;
}

std::size_t Broadphase::FirstAbove(const Group& group, float z, bool strictly) {
    const Entry* e = group.entries.data();
    const std::size_t n = group.entries.size();
    std::size_t i = 0;
    if (n > 16) {
        if (group.indexedCount != n || group.indexDrift > n)
            BuildIndex(group);
        const float f = (z - group.origin) * group.scale;
        const std::size_t last = group.index.size() - 1;
        // One bucket early, so rounding in f can never skip past an entry at z.
        if (f >= static_cast<float>(last + 1)) {
            // Far past the last bucket, start near the end of the list.
            i = group.index[last];
        } else if (f >= 2.0f) {
            // For f = 7.4 this starts at index[6]; below 2 the search starts at entry 0.
            i = group.index[static_cast<std::size_t>(f) - 1];
        }
    }
    // The place is the first entry past z in a sorted list, whatever the hint: back while the
    // one before is past z too, then on while this one is not.
    if (strictly) {
        while (i > 0 && e[i - 1].minZ > z)
            --i;
        while (i < n && e[i].minZ <= z)
            ++i;
    } else {
        while (i > 0 && e[i - 1].minZ >= z)
            --i;
        while (i < n && e[i].minZ < z)
            ++i;
    }
    return i;
}

void Broadphase::Reserve(std::size_t proxies, std::size_t groupMargin) {
    _where.reserve(proxies);
    _axis.reserve(proxies);
    for (Group& group : _groups) {
        const std::size_t n = group.entries.size();
        // A group of 10 with a margin of 4 gets room for 20 entries, an empty one for 4.
        group.entries.reserve(n + std::max(n, groupMargin));
        // BuildIndex makes about one bucket for two entries, plus one.
        group.index.reserve(group.entries.capacity() / 2 + 2);
    }
}

void Broadphase::InsertInGroup(std::uint32_t proxy, const Aabb& box, std::uint32_t layerBit) {
    const int g = GroupOf(box);
    Group& group = _groups[g];
    Entry e = MakeEntry(proxy, box, layerBit);
    group.reach = std::max(group.reach, Reach(e));
    _where[proxy].group = g;
    _where[proxy].index = static_cast<std::uint32_t>(group.entries.size());
    group.entries.push_back(e);
    _occupied |= 1u << g;
    MarkChanged(g);
}

// Fills the gap with the last entry, so removal costs the same at any size but can break the
// order. Taking out the last entry itself keeps the order, so nothing is marked.
std::uint32_t Broadphase::RemoveFromGroup(std::uint32_t proxy) {
    Where& w = _where[proxy];
    Group& group = _groups[w.group];
    const std::uint32_t layerBit = group.entries[w.index].layerBit;
    const std::uint32_t last = static_cast<std::uint32_t>(group.entries.size() - 1);
    if (w.index != last) {
        group.entries[w.index] = group.entries[last];
        _where[group.entries[w.index].proxy].index = w.index;
        MarkChanged(w.group);
    }
    group.entries.pop_back();
    if (group.entries.empty()) {
        _occupied &= ~(1u << w.group);
        group.reach = 0.0f;
    }
    // A group of -1 means the proxy is absent, which is what Remove tests for.
    w.group = -1;
    return layerBit;
}

// Expects a proxy that is not already present, as no earlier entry is looked for or replaced.
void Broadphase::Insert(std::uint32_t proxy, const Aabb& box) {
    if (proxy >= _where.size())
        _where.resize(proxy + 1);
    InsertInGroup(proxy, box, ~0u);
    // At the end of the axis: the next Finalize moves it to its place.
    _where[proxy].axis = static_cast<std::uint32_t>(_axis.size());
    _axis.push_back(
        {box.min.z, box.max.z, box.min.x, box.max.x, box.min.y, box.max.y, proxy, NO_PAIRS});
    _axisUnsorted = true;
    ++_axisChanges;
}

void Broadphase::Update(std::uint32_t proxy, const Aabb& box) {
    Where& w = _where[proxy];
    AxisEntry& a = _axis[w.axis];
    // Only minZ is a sort key that can change here, so a box moving just in x or y costs no
    // sorting.
    if (a.minZ != box.min.z) {
        _axisUnsorted = true;
        ++_axisChanges;
    }
    a.minZ = box.min.z;
    a.maxZ = box.max.z;
    a.minX = box.min.x;
    a.maxX = box.max.x;
    a.minY = box.min.y;
    a.maxY = box.max.y;
    const int g = GroupOf(box);
    if (g != w.group) {
        // The removal runs first, as an argument, and hands the old layer bit on to the new entry.
        InsertInGroup(proxy, box, RemoveFromGroup(proxy));
        return;
    }
    Group& group = _groups[g];
    Entry& e = group.entries[w.index];
    const bool reorders = e.minZ != box.min.z;
    e = MakeEntry(proxy, box, e.layerBit);
    // The reach must cover a longer box at once, even when minZ, and so the order, stayed the
    // same.
    group.reach = std::max(group.reach, Reach(e));
    if (reorders)
        MarkChanged(g);
}

void Broadphase::Remove(std::uint32_t proxy) {
    if (proxy >= _where.size() || _where[proxy].group < 0)
        return;
    RemoveFromGroup(proxy);
    // The axis keeps its order: the entries above close up.
    const std::uint32_t at = _where[proxy].axis;
    _axis.erase(_axis.begin() + at);
    for (std::size_t i = at; i < _axis.size(); ++i)
        _where[_axis[i].proxy].axis = static_cast<std::uint32_t>(i);
    _where[proxy] = Where{};
}

// The proxy must be present. Layer bits play no part in the order, so nothing is marked for
// Finalize.
void Broadphase::SetLayerBit(std::uint32_t proxy, std::uint32_t bit) {
    const Where& w = _where[proxy];
    _groups[w.group].entries[w.index].layerBit = bit;
}

template <std::uint32_t Broadphase::Where::*Place, class E>
bool Broadphase::SortByLowerZ(std::vector<E>& v, std::uint32_t changes) {
    auto before = [](const E& a, const E& b) {
        return a.minZ < b.minZ || (a.minZ == b.minZ && a.proxy < b.proxy);
    };
    // With 100 entries, up to 12 changes take the insertion sort and 13 the full one. Both give
    // the same order, because the proxy number breaks ties in minZ.
    if (changes * 8u < v.size()) {
        for (std::size_t i = 1; i < v.size(); ++i) {
            if (!before(v[i], v[i - 1]))
                continue;
            // Copied out, because the shifting below overwrites its slot.
            const E x = v[i];
            std::size_t j = i;
            do {
                v[j] = v[j - 1];
                _where[v[j].proxy].*Place = static_cast<std::uint32_t>(j);
                --j;
            } while (j > 0 && before(x, v[j - 1]));
            v[j] = x;
            _where[x.proxy].*Place = static_cast<std::uint32_t>(j);
        }
        return false;
    }
    std::sort(v.begin(), v.end(), before);
    for (std::size_t i = 0; i < v.size(); ++i)
        _where[v[i].proxy].*Place = static_cast<std::uint32_t>(i);
    return true;
}

void Broadphase::SortAxis() {
    SortByLowerZ<&Where::axis>(_axis, _axisChanges);
    _axisChanges = 0;
    _axisUnsorted = false;
}

void Broadphase::Finalize() {
    std::uint32_t pending = _unsorted;
    while (pending != 0) {
        const int g = std::countr_zero(pending);
        // Clears the lowest set bit, the group just taken.
        pending &= pending - 1;
        Group& group = _groups[g];
        // Things moving a little each frame leave few changes since the last sort.
        if (SortByLowerZ<&Where::index>(group.entries, group.changes)) {
            // The reach only ever grows between full sorts; here it is brought back down.
            float reach = 0.0f;
            for (const Entry& e : group.entries)
                reach = std::max(reach, Reach(e));
            group.reach = reach;
        }
        group.changes = 0;
    }
    _unsorted = 0;
    if (_axisUnsorted)
        SortAxis();
}

// Each present proxy has exactly one group entry, so the sum counts proxies.
std::size_t Broadphase::Count() const {
    std::size_t n = 0;
    for (const Group& g : _groups)
        n += g.entries.size();
    return n;
}

}  // namespace platform
