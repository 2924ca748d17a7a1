// The backend client's reply decoders on any body: each record is read or refused, never a crash.
#include "game/backend/PelmoraRecords.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

template <class T>
void Decode(const nlohmann::json& body)
{
    Vornhal::ReqContainer<T> container;
    Vornhal::ReadContainer(body, container);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto body = nlohmann::json::parse(data, data + size, nullptr, false);
    if (body.is_discarded())
        return 0;
    Decode<Vornhal::ReqTime>(body);
    Decode<Vornhal::ReqRegister>(body);
    Decode<Vornhal::ReqLogin>(body);
    Decode<Vornhal::RespUserInfo>(body);
    Decode<Vornhal::ReqQuery>(body);
    Decode<Vornhal::ReqEmpty>(body);
    Decode<Vornhal::ReqProducts>(body);
    Decode<Vornhal::RespCountries>(body);
    Decode<Vornhal::RespAdsList>(body);
    Decode<Vornhal::RespRecommendList>(body);
    return 0;
}
