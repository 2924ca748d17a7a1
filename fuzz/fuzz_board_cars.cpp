// The reader of the stored board ("Cars") on any text; what it reads is written and read back the same.
#include "game/data/CarData.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

bool Same(const std::map<int, GameData::CarData>& a, const std::map<int, GameData::CarData>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        auto x = i->second;
        auto y = j->second;
        if (i->first != j->first || x.index != y.index || x.placeType != y.placeType || x.id != y.id ||
            x.effective != y.effective || x.HasCount() != y.HasCount())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto cars = GameData::CarData::LoadBoard(text, errors);

    // A fixed draw: the phase of a record without one is not what is tested here.
    const Vornhal::UniformFloat draw = [](float lo, float) { return lo; };
    const std::string saved = GameData::CarData::SaveBoard(cars, draw);
    std::vector<std::string> again;
    auto reread = GameData::CarData::LoadBoard(saved, again);
    if (!again.empty() || !Same(cars, reread))
        std::abort();
    return 0;
}
