#include "engine/render/FrameDiff.h"

#include "engine/render/Occlusion.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::size_t kLookAhead = 32;  // commands searched for a partner after a difference
constexpr std::size_t kMaxChanges = 512; // unmatched commands before the frames count as unlike
constexpr std::size_t kOccluders = 8;    // the largest opaque matched rectangles kept while walking back
constexpr std::size_t kMaxPieces = 32;   // pieces of one command's bounds before subtracting stops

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

// A command of one frame with no partner in the other, and how many matched pairs come before it
// in its own frame.
struct Unmatched {
    PixelRect bounds;
    std::size_t pairsBefore = 0;
};

// `r` minus `cut`: up to four rectangles, appended to `out`.
void Subtract(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>& out)
{
    if (!r.Intersects(cut)) {
        out.push_back(r);
        return;
    }
    const PixelRect mid{r.x0, std::max(r.y0, cut.y0), r.x1, std::min(r.y1, cut.y1)};
    const PixelRect pieces[4] = {{r.x0, r.y0, r.x1, mid.y0},
                                 {r.x0, mid.y1, r.x1, r.y1},
                                 {r.x0, mid.y0, std::max(r.x0, cut.x0), mid.y1},
                                 {std::min(r.x1, cut.x1), mid.y0, r.x1, mid.y1}};
    for (const PixelRect& p : pieces)
        if (!p.Empty())
            out.push_back(p);
}

// The opaque rectangles of the matched pairs seen so far, walking back from the frames' end: the
// largest few, none inside another.
class Occluders {
public:
    void Add(const PixelRect& r)
    {
        if (r.Empty() || std::any_of(mRects.begin(), mRects.end(), [&](const PixelRect& o) { return o.Contains(r); }))
            return;
        std::erase_if(mRects, [&](const PixelRect& o) { return r.Contains(o); });
        KeepLargest(mRects, r, kOccluders);
    }

    // What of `bounds` they leave uncovered, appended to `out`.
    void Uncovered(const PixelRect& bounds, std::vector<PixelRect>& out) const
    {
        std::vector<PixelRect> pieces{bounds};
        std::vector<PixelRect> next;
        for (const PixelRect& o : mRects) {
            if (pieces.size() > kMaxPieces)
                break; // what is left stays whole: more to draw, never a stale pixel
            next.clear();
            for (const PixelRect& p : pieces)
                Subtract(p, o, next);
            pieces.swap(next);
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }

private:
    std::vector<PixelRect> mRects;
};

} // namespace

// The matching pairs the visible commands of the two frames in drawing order; every command
// without a partner is a change. Of a change, only what no later matched opaque command covers can
// differ (`opaque`: every pixel of its dst ends up the same whatever was below). Take a pixel
// outside every area: if no change touches it, the same commands draw it in both frames. Else take
// the last change touching it in each frame and a matched opaque command covering it after that
// change; of these one or two pairs the later comes after every change touching the pixel in both
// frames, since the matching keeps the order. From that pair on the same commands draw the pixel
// in both frames, and the pair sets it whatever was below. A change after every occluder keeps its
// whole bounds.
std::optional<std::vector<PixelRect>> ChangedAreas(const DrawList& before, const DrawList& after,
                                                   const std::vector<bool>& alsoOpaque)
{
    const std::vector<std::size_t> a = Visible(before);
    const std::vector<std::size_t> b = Visible(after);
    std::vector<std::size_t> pairs; // of the matched pairs, the command in `after`
    std::vector<Unmatched> changes;
    auto changedA = [&](std::size_t i) { changes.push_back({before.Commands()[a[i]].bounds, pairs.size()}); };
    auto changedB = [&](std::size_t j) { changes.push_back({after.Commands()[b[j]].bounds, pairs.size()}); };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (before.Same(a[i], after, b[j])) {
            pairs.push_back(b[j]);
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
        if (changes.size() > kMaxChanges)
            return std::nullopt;
    }
    for (; i < a.size(); ++i)
        changedA(i);
    for (; j < b.size(); ++j)
        changedB(j);
    if (changes.size() > kMaxChanges)
        return std::nullopt;

    // Walk back: the changes after the last pair first, each against the pairs after it.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Unmatched& x, const Unmatched& y) { return x.pairsBefore > y.pairsBefore; });
    std::vector<PixelRect> areas;
    Occluders occluders;
    std::size_t pair = pairs.size();
    for (const Unmatched& change : changes) {
        for (; pair > change.pairsBefore; --pair) {
            const std::size_t k = pairs[pair - 1];
            const DrawCommand& c = after.Commands()[k];
            if (c.opaque || (k < alsoOpaque.size() && alsoOpaque[k]))
                occluders.Add(c.bounds);
        }
        occluders.Uncovered(change.bounds, areas);
    }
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
