// StringExt.ParseUrl on any text: no crash, and every pair it gives was in the text.
#include "game/foundation/StringExt.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    std::string base;
    std::multimap<std::string, std::string> pairs;
    Vornhal::StringExt::ParseUrl(url, base, pairs);
    if (url.substr(0, base.size()) != base)
        std::abort();
    for (const auto& [name, value] : pairs)
        if (value.empty() || url.find(value) == std::string_view::npos)
            std::abort();
    return 0;
}
