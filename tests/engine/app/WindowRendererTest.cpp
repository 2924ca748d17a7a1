#include "engine/app/WindowRenderer.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowRendererTest, ChoicesAndRasterisersThatRunOnTheCpu)
{
    engine::RendererChoice choice = engine::RendererChoice::Accelerated;
    EXPECT_TRUE(engine::ParseRendererChoice("", choice));
    EXPECT_EQ(choice, engine::RendererChoice::Auto);
    EXPECT_TRUE(engine::ParseRendererChoice("software", choice));
    EXPECT_EQ(choice, engine::RendererChoice::Software);
    EXPECT_TRUE(engine::ParseRendererChoice("accelerated", choice));
    EXPECT_EQ(choice, engine::RendererChoice::Accelerated);
    EXPECT_FALSE(engine::ParseRendererChoice("opengl", choice));
    EXPECT_EQ(choice, engine::RendererChoice::Accelerated); // unchanged

    const struct {
        const char* name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::IsSoftwareRasteriser(c.name), c.cpu) << c.name;
}

} // namespace
