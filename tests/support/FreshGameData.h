#pragma once

#include "game/data/GameConfig.h"
#include "game/data/LanguageData.h"

#include <gtest/gtest.h>

namespace testing_support {

// A fixture whose tests start and end without loaded configuration or texts, so the lazily loaded
// records of one test never leak into the next.
class FreshGameDataTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

private:
    static void Reset()
    {
        Vornhal::GameConfig::SetLoader(nullptr);
        Vornhal::GameConfig::Destroy();
        Vornhal::LanguageData::SetLoader(nullptr);
        Vornhal::LanguageData::Destroy();
    }
};

} // namespace testing_support
