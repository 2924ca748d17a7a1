/*
 * Builds labels and a text-sized pill from JSON in a headless view and checks the sizes that
 * layout and drawing give them. The fitting tests put one label in a box of known size, run a
 * frame, render, and then compare the fitted font size, the cut flag and the measured text with
 * that box. The pill test runs frames alone and compares the pill's rectangle with its label's
 * text plus the padding.
 */
#include "engine/scene/RectTransform.h"
#include "engine/ui/Label.h"
#include "engine/ui/SizeToText.h"
#include "support/UiFixture.h"

namespace {

using nlohmann::json;
using testing_support::Box;

class TextFitTest : public testing_support::UiFixture {
protected:
    // The label JSON comes in by value, so adding the type leaves the caller's object alone. The
    // reference points into the built object and must not be used after that object is destroyed.
    engine::Label& LabelIn(float w, float h, json label)
    {
        label["type"] = "Label";
        auto& root = Build(Box("Text", 0, 0, w, h, json::array({label})));
        return *root.GetComponent<engine::Label>();
    }
    // A frame, drawn (a headless view draws only when asked).
    void Drawn()
    {
        Frame();
        mView->Render();
    }
};

TEST_F(TextFitTest, ShrinkToFitThenCutWithAnEllipsis)
{
    const struct {
        const char* what;
        const char* text;
        float width, height;
        bool wrap;
        const char* fit;
        bool shrinks, cut;
    } cases[] = {
        {"fits as it is", "Taxi", 300, 50, false, "shrink", false, false},
        {"a little long: smaller", "Grand Tourer Deluxe", 250, 50, false, "shrink", true, false},
        {"far too long: smallest, cut", "Supercalifragilistic expialidocious hypercar racer", 150, 50, false, "shrink",
         true, true},
        {"wide script shrinks too", "豪华GT跑车豪华GT跑车", 260, 50, false, "shrink", true, false},
        {"two lines that fit stay as they are", "Reach a new car level 1 time", 300, 70, true, "shrink", false, false},
        {"wrapped lines fit the height", "Reach a new car level one time and more", 200, 90, true, "shrink", true, false},
        {"wrapped beyond the height: cut", "one two three four five six seven eight nine ten eleven twelve", 120, 40,
         true, "shrink", true, true},
        {"no fitting: drawn as it is", "Supercalifragilistic expialidocious hypercar racer", 150, 50, false, "none",
         false, false},
    };
    for (const auto& c : cases) {
        engine::Label& label =
            LabelIn(c.width, c.height, {{"text", c.text}, {"fontSize", c.height == 70 ? 26 : 34}, {"wrap", c.wrap}, {"fit", c.fit}});
        Drawn();
        EXPECT_EQ(label.FittedFontSize() < label.FontSize(), c.shrinks) << c.what << ": " << label.FittedFontSize();
        // With no minFontSize given the floor is 0.6 of the asked size: 34 gives 20.4 and 26 gives
        // 15.6. The 0.01 absorbs float rounding.
        EXPECT_GE(label.FittedFontSize(), label.FontSize() * 0.6f - 0.01f) << c.what;
        EXPECT_EQ(label.Truncated(), c.cut) << c.what;
        // Unfitted text may run past its box, so the limits hold for the shrink rows alone.
        if (std::string(c.fit) == "shrink") {
            EXPECT_LE(label.TextSize().x, c.width + 0.5f) << c.what;
            if (c.wrap) {
                EXPECT_LE(label.TextSize().y, c.height + 0.5f) << c.what;
            }
        }
        // What the driver and the game read is always the whole text.
        EXPECT_EQ(label.DisplayedText(), c.text) << c.what;
        // Without this the labels of earlier rows would pile up in the view.
        label.Object().Destroy();
        Drawn();
    }
}

TEST_F(TextFitTest, AShorterTextGetsItsFullSizeBackAndAMinimumHolds)
{
    // The given minimum of 30 lies above the default floor of 40 * 0.6 = 24, so stopping at
    // exactly 30 shows which of the two counts.
    engine::Label& label =
        LabelIn(160, 50, {{"text", "An overly long name"}, {"fontSize", 40}, {"wrap", false}, {"fit", "shrink"},
                          {"minFontSize", 30}});
    Drawn();
    EXPECT_FLOAT_EQ(label.FittedFontSize(), 30.f);
    EXPECT_TRUE(label.Truncated());
    // Fitting must start again from 40, not from the 30 that the last text ended on.
    label.SetText("Short");
    Drawn();
    EXPECT_FLOAT_EQ(label.FittedFontSize(), 40.f);
    EXPECT_FALSE(label.Truncated());
}

TEST_F(TextFitTest, APillGrowsWithItsTextAndWrapsAtItsWidest)
{
    // The padding adds 20 + 30 = 50 across and 10 + 10 = 20 down. The label's size of -50 by -20
    // and its x of 20 repeat those numbers, so a change to the padding has to be made in both
    // places.
    auto& pill = Build(
        {{"name", "Pill"},
         {"rect", {{"anchors", {0.5, 0, 0.5, 0}}, {"pos", {0, 200}}, {"size", {100, 60}}}},
         {"components", json::array({{{"type", "SizeToText"}, {"padding", {20, 10, 30, 10}}, {"minSize", {120, 60}},
                                      {"maxWidth", 400}}})},
         {"children", json::array({{{"name", "Text"},
                                    {"rect", {{"pivot", {0, 0.5}}, {"pos", {20, 0}}, {"size", {-50, -20}}}},
                                    {"components", json::array({{{"type", "Label"}, {"fontSize", 30}}})}}})}});
    auto* label = pill.FindChild("Text")->GetComponent<engine::Label>();
    const auto size = [&] { return pill.Transform().RectSize(); };

    label->SetText("OK");
    Frame(2);
    EXPECT_FLOAT_EQ(size().x, 120.f) << "a short text keeps the smallest pill";
    EXPECT_FLOAT_EQ(size().y, 60.f);

    label->SetText("A longer line");
    Frame(2);
    const float oneLine = size().x;
    EXPECT_GT(oneLine, 120.f);
    EXPECT_LE(oneLine, 400.f);
    // Text width plus 50 holds once the text is wider than 70; below that the minimum of 120 wins.
    EXPECT_NEAR(size().x, label->TextSize().x + 50.f, 0.5f);
    EXPECT_FLOAT_EQ(size().y, 60.f) << "one line fits the smallest height";

    label->SetText("A much longer notice that cannot stand on one line of the pill and so wraps");
    Frame(2);
    // At the full 400 the label has 350 left for each line.
    EXPECT_LE(size().x, 400.f + 0.5f);
    EXPECT_GT(size().y, 60.f) << "the pill grows downwards with the lines";
    EXPECT_NEAR(size().y, label->TextSize().y + 20.f, 0.5f);
    EXPECT_NEAR(label->Transform().RectSize().x, size().x - 50.f, 0.5f) << "the label fills the pill less the padding";
}

} // namespace
