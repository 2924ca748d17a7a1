#include "engine/render/FrameDiff.h"

namespace engine {

namespace {

constexpr std::size_t kLookAhead = 32;  // commands searched for a partner after a difference
constexpr std::size_t kMaxChanges = 512; // unmatched commands before the frames count as unlike

std::vector<std::size_t> Visible(const DrawList& list)
{
    std::vector<std::size_t> out;
    const auto& commands = list.Commands();
    out.reserve(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!commands[i].hidden)
            out.push_back(i);
    return out;
}

} // namespace

std::optional<std::vector<PixelRect>> ChangedAreas(const DrawList& before, const DrawList& after)
{
    const std::vector<std::size_t> a = Visible(before);
    const std::vector<std::size_t> b = Visible(after);
    std::vector<PixelRect> areas;
    auto changedA = [&](std::size_t i) { areas.push_back(before.Commands()[a[i]].bounds); };
    auto changedB = [&](std::size_t j) { areas.push_back(after.Commands()[b[j]].bounds); };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (before.Same(a[i], after, b[j])) {
            ++i, ++j;
            continue;
        }
        // Skip whichever side has the nearer partner; any matching that keeps the order is sound.
        std::size_t skipA = 0;
        std::size_t skipB = 0;
        for (std::size_t d = 1; d <= kLookAhead && (skipA == 0 || skipB == 0); ++d) {
            if (skipA == 0 && i + d < a.size() && before.Same(a[i + d], after, b[j]))
                skipA = d;
            if (skipB == 0 && j + d < b.size() && before.Same(a[i], after, b[j + d]))
                skipB = d;
        }
        if (skipA != 0 && (skipB == 0 || skipA <= skipB)) {
            for (std::size_t k = 0; k < skipA; ++k)
                changedA(i + k);
            i += skipA;
        } else if (skipB != 0) {
            for (std::size_t k = 0; k < skipB; ++k)
                changedB(j + k);
            j += skipB;
        } else {
            changedA(i++);
            changedB(j++);
        }
        if (areas.size() > kMaxChanges)
            return std::nullopt;
    }
    for (; i < a.size(); ++i)
        changedA(i);
    for (; j < b.size(); ++j)
        changedB(j);
    if (areas.size() > kMaxChanges)
        return std::nullopt;
    return MergeAreas(std::move(areas), 16);
}

std::vector<PixelRect> MergeAreas(std::vector<PixelRect> areas, std::size_t maxCount)
{
    std::erase_if(areas, [](const PixelRect& r) { return r.Empty(); });
    // Overlapping ones first: nothing is gained by drawing a pixel twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t k = i + 1; k < areas.size();) {
                if (areas[i].Intersects(areas[k])) {
                    areas[i] = areas[i].Union(areas[k]);
                    areas[k] = areas.back();
                    areas.pop_back();
                    merged = true;
                } else {
                    ++k;
                }
            }
    }
    while (areas.size() > maxCount) {
        std::size_t bestI = 0;
        std::size_t bestK = 1;
        long long bestGrowth = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t k = i + 1; k < areas.size(); ++k) {
                const long long growth = areas[i].Union(areas[k]).Area() - areas[i].Area() - areas[k].Area();
                if (bestGrowth < 0 || growth < bestGrowth)
                    bestGrowth = growth, bestI = i, bestK = k;
            }
        areas[bestI] = areas[bestI].Union(areas[bestK]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestK));
        const std::size_t count = areas.size();
        areas = MergeAreas(std::move(areas), count); // a union may now overlap others
    }
    return areas;
}

} // namespace engine
