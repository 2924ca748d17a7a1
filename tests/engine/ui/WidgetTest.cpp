/*
 * Drives buttons, toggles, sliders, layout groups, scroll lists and text inputs the way a player
 * would, with pointer, wheel, text and key events. Each test builds a small object tree from JSON,
 * fetches its components by path, sends events at fixed coordinates and checks state, listener
 * calls and the looks passed on to images and labels. The coordinates in the events follow from
 * the boxes in the JSON, so moving a box means moving the taps too. Layout and disabled looks are
 * read after a frame has run.
 */
#include "engine/input/HitTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/UiFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using nlohmann::json;
using testing_support::Box;

class WidgetTest : public testing_support::UiFixture {};

TEST_F(WidgetTest, ButtonClicksOnReleaseOverItAndTintsItsImage)
{
    // The button names no target, so the tint lands on the image of its own object. The
    // disabledLook of tint keeps it to a plain colour when disabled.
    auto& root = Build(Box("Button", 0, 0, 200, 100,
                           json::array({{{"type", "Image"}},
                                        {{"type", "Button"}, {"pressedColor", "#808080"}, {"disabledColor", "#404040"}, {"disabledLook", "tint"}}})));
    auto* button = root.GetComponent<engine::Button>();
    auto* image = root.GetComponent<engine::Image>();
    int clicks = 0;
    // Two listeners on one button: a single click must reach both, so the count goes from 0 to 2.
    button->AddClickListener([&] { ++clicks; });
    button->AddClickListener([&] { ++clicks; });

    Pointer(InputEvent::Kind::PointerDown, 50, 50);
    EXPECT_TRUE(button->IsPressed());
    // The tint is pressedColor itself, since hex 80 is 128.
    EXPECT_EQ(image->StateTint(), (engine::Color{128, 128, 128, 255}));
    Pointer(InputEvent::Kind::PointerUp, 50, 50);
    EXPECT_EQ(clicks, 2);
    // A default Color is the tint of a button at rest.
    EXPECT_EQ(image->StateTint(), engine::Color{});

    Pointer(InputEvent::Kind::PointerDown, 50, 50);
    Pointer(InputEvent::Kind::PointerUp, 500, 500); // released elsewhere
    EXPECT_EQ(clicks, 2);

    // The count can only stay at 2 here if both listeners are gone, as the tap itself is a good
    // one.
    button->RemoveAllClickListeners();
    Tap(50, 50);
    EXPECT_EQ(clicks, 2);
    // A fresh listener is needed before disabling; without it the next tap would leave the count
    // at 2 whether or not the button took it.
    button->AddClickListener([&] { ++clicks; });
    button->SetInteractable(false);
    Tap(50, 50);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->StateTint(), (engine::Color{64, 64, 64, 255}));
}

json Tab(const std::string& name, float x, bool on)
{
    // The toggle finds its graphic by the child's name, so graphicOn and the child box must both
    // say On. The child's active flag then shows the toggle's state.
    return Box(name, x, 0, 100, 100, json::array({{{"type", "Image"}}, {{"type", "Toggle"}, {"isOn", on}, {"graphicOn", "On"}}}),
               json::array({Box("On", 0, 0, 10, 10)}));
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn)
{
    // A and B both ask to start on. The group lets the first of them stay and switches B off along
    // with its graphic.
    auto& root = Build(Box("Tabs", 0, 0, 400, 100, json::array({{{"type", "ToggleGroup"}}}),
                           json::array({Tab("A", 0, true), Tab("B", 100, true), Tab("C", 200, false)})));
    auto* a = root.FindChild("A")->GetComponent<engine::Toggle>();
    auto* b = root.FindChild("B")->GetComponent<engine::Toggle>();
    auto* c = root.FindChild("C")->GetComponent<engine::Toggle>();
    auto* group = root.GetComponent<engine::ToggleGroup>();
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn()) << "a second toggle that starts on gives way";
    EXPECT_FALSE(root.FindChild("B/On")->ActiveSelf());

    // The listeners are added after the build, so the settling of A and B at the start is not
    // heard.
    std::vector<std::string> heard;
    a->AddChangeListener([&](bool on) { heard.push_back(std::string("A") + (on ? "+" : "-")); });
    c->AddChangeListener([&](bool on) { heard.push_back(std::string("C") + (on ? "+" : "-")); });
    // C covers x from 200 to 300, so this tap is in its middle.
    Tap(250, 50);
    EXPECT_EQ(group->ActiveToggle(), c);
    EXPECT_TRUE(root.FindChild("C/On")->ActiveSelf());
    EXPECT_FALSE(root.FindChild("A/On")->ActiveSelf());
    // The toggle that loses goes off before the new one comes on, so a listener for the new one
    // can rely on the old one being off.
    EXPECT_EQ(heard, (std::vector<std::string>{"A-", "C+"}));
    int taps = 0;
    c->AddTapListener([&] { heard.push_back(c->IsOn() ? "tap C on" : "tap C off"); ++taps; });
    Tap(250, 50); // the on toggle stays on, yet hears the tap
    EXPECT_TRUE(c->IsOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"A-", "C+", "tap C on"}));
    Tap(50, 50); // the change comes first, then the tap
    // A has no tap listener, so only the two changes are added; C hears its change but no tap, for
    // it was not the one tapped.
    EXPECT_EQ(heard, (std::vector<std::string>{"A-", "C+", "tap C on", "C-", "A+"}));
    // C is off by now and would come on with a tap. The count of 1 is from the earlier tap, so the
    // disabled toggle heard nothing.
    c->SetInteractable(false);
    Tap(250, 50);
    EXPECT_EQ(taps, 1);
}

TEST_F(WidgetTest, StandaloneToggleFlipsAndSliderFollowsThePointer)
{
    // The check box sets useGroup to false, which lets a second tap switch it off again. The
    // slider starts at x 100 and is 400 wide, so its value is (x - 100) / 400.
    auto& root = Build(Box("Root", 0, 0, 720, 1280, json::array(), json::array({
        Box("Check", 0, 0, 100, 100, json::array({{{"type", "Image"}}, {{"type", "Toggle"}, {"useGroup", false}}})),
        Box("Slider", 100, 200, 400, 40, json::array({{{"type", "Image"}}, {{"type", "Slider"}, {"value", 0.25}}}),
            json::array({{{"name", "Fill"}, {"rect", {{"anchors", {0, 0, 0.25, 1}}}}}}))})));
    auto* check = root.FindChild("Check")->GetComponent<engine::Toggle>();
    Tap(50, 50);
    EXPECT_TRUE(check->IsOn());
    Tap(50, 50);
    EXPECT_FALSE(check->IsOn());

    auto* slider = root.FindChild("Slider")->GetComponent<engine::Slider>();
    std::vector<float> values;
    slider->AddChangeListener([&](float v) { values.push_back(v); });
    Pointer(InputEvent::Kind::PointerDown, 200, 220);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f); // 100 units into 400: unchanged, no event
    // (400 - 100) / 400 = 0.75. The next move gives (900 - 100) / 400 = 2, which is held at 1.
    Pointer(InputEvent::Kind::PointerMove, 400, 220);
    Pointer(InputEvent::Kind::PointerMove, 900, 220); // beyond the end: clamped
    Pointer(InputEvent::Kind::PointerUp, 900, 220);
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    // Two values for four pointer events: the press kept the value and the release at the same
    // point changed nothing, and a listener hears changes alone.
    EXPECT_EQ(values, (std::vector<float>{0.75f, 1.f}));
    // The slider draws its value by moving the right anchor of the child called Fill.
    EXPECT_FLOAT_EQ(root.FindChild("Slider/Fill")->Transform().AnchorMax().x, 1.f);
    // Values set by code are held to the range as well, not just those from the pointer.
    slider->SetValue(-3.f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.f);
}

TEST_F(WidgetTest, LayoutGroupsPlaceChildrenAndFitContent)
{
    // The row is taller than its children, to show the end alignment; the column starts 10 high,
    // which is too little for its content, to show that fitContent replaces the height.
    auto& root = Build(Box("Root", 0, 0, 720, 1280, json::array(), json::array({
        Box("Row", 0, 0, 500, 100, json::array({{{"type", "HorizontalLayoutGroup"}, {"spacing", 10}, {"padding", 5}, {"align", "end"}}}),
            json::array({Box("A", 0, 0, 50, 40), Box("Gone", 0, 0, 50, 50), Box("B", 0, 0, 80, 60)})),
        Box("Column", 0, 200, 300, 10, json::array({{{"type", "VerticalLayoutGroup"}, {"spacing", 20}, {"fitContent", true}}}),
            json::array({Box("C", 0, 0, 100, 30), Box("D", 0, 0, 300, 50)}))})));
    // Gone is switched off before the first frame, so the layout never counts it.
    root.FindChild("Row/Gone")->SetActive(false);
    Frame();
    auto rect = [&](const char* path) { return root.FindChild(path)->Transform().WorldRect(); };
    // y is 100 - 5 - 40 = 55, from the row's height, the padding and the child's height.
    EXPECT_EQ(rect("Row/A"), (engine::Rect{5, 55, 50, 40}));  // bottom aligned inside the padding
    // x is 5 + 50 + 10 = 65, with one spacing after A; y is 100 - 5 - 60 = 35.
    EXPECT_EQ(rect("Row/B"), (engine::Rect{65, 35, 80, 60})); // the inactive child takes no room
    // With no align given the column centres its children: (300 - 100) / 2 = 100.
    EXPECT_EQ(rect("Column/C"), (engine::Rect{100, 200, 100, 30}));
    // y is 200 + 30 + 20 = 250.
    EXPECT_EQ(rect("Column/D"), (engine::Rect{0, 250, 300, 50}));
    // 30 + 20 + 50 = 100: the spacing goes between the children and not after the last.
    EXPECT_FLOAT_EQ(rect("Column").height, 100.f);
}

// Holds the list that the scrolling tests share: ten rows that are buttons too, so that a drag and
// a click compete for the same press.
class ScrollListTest : public testing_support::UiFixture {
protected:
    // The viewport spans 100 to 400 across and 100 to 500 down. Rows are 100 high with 10 between,
    // so row n starts at 100 + n * 110 while the offset is 0.
    engine::GameObject& MakeList()
    {
        json rows = json::array();
        for (int i = 0; i < 10; ++i)
            rows.push_back(Box("Row" + std::to_string(i), 0, 0, 200, 100,
                               json::array({{{"type", "Image"}}, {{"type", "Button"}}})));
        return Build(Box("List", 100, 100, 300, 400, json::array({{{"type", "ScrollList"}, {"spacing", 10}}}),
                         json::array({{{"name", "Content"}, {"children", rows}}})));
    }
};

TEST_F(ScrollListTest, LaysOutClipsAndScrollsByDragAndWheel)
{
    auto& root = MakeList();
    auto* list = root.GetComponent<engine::ScrollList>();
    Frame();
    // The content is 1090 high with nine gaps for ten rows; less the viewport's 400 that leaves
    // 690 to scroll.
    EXPECT_FLOAT_EQ(list->MaxOffset(), 10 * 100 + 9 * 10 - 400);
    // The row is centred across, 100 + (300 - 200) / 2 = 150, and lies one row and one gap down,
    // at 210.
    EXPECT_EQ(root.FindChild("Content/Row1")->Transform().WorldRect(), (engine::Rect{150, 210, 200, 100}));
    // Row4 lies below the viewport: clipped out of hit tests.
    EXPECT_EQ(engine::HitTest(app.Objects(), {250, 550}), nullptr);

    int clicks = 0;
    root.FindChild("Content/Row0")->GetComponent<engine::Button>()->AddClickListener([&] { ++clicks; });
    // A drag that starts on a button scrolls and does not click it.
    Pointer(InputEvent::Kind::PointerDown, 250, 150);
    // Ten moves of 10 take the finger from 150 up to 50. The offset must end at the full 100, with
    // nothing lost to telling a drag from a tap.
    for (int y = 140; y >= 50; y -= 10)
        Pointer(InputEvent::Kind::PointerMove, 250, static_cast<float>(y));
    Frame(10); // the finger rests before lifting: no fling
    Pointer(InputEvent::Kind::PointerUp, 250, 50);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(list->Offset(), 100.f);
    EXPECT_FLOAT_EQ(list->Velocity(), 0.f);

    // The wheel event is queued by hand, because it carries an amount besides its position. It
    // takes effect in the frame that follows.
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    wheel.position = {250, 300};
    wheel.wheel = -100.f; // far past the end
    mView->Queue(wheel);
    Frame();
    // A negative wheel goes towards the end, and the offset stops at 690 instead of running past
    // it.
    EXPECT_FLOAT_EQ(list->Offset(), list->MaxOffset());
}

TEST_F(ScrollListTest, InertiaCarriesOnAndEnds)
{
    auto& root = MakeList();
    auto* list = root.GetComponent<engine::ScrollList>();
    Pointer(InputEvent::Kind::PointerDown, 250, 450);
    // Six quick moves of 20 and then a release with no rest between, unlike the drag test, so the
    // list still has speed when the finger leaves.
    for (int y = 430; y >= 330; y -= 20)
        Pointer(InputEvent::Kind::PointerMove, 250, static_cast<float>(y));
    Pointer(InputEvent::Kind::PointerUp, 250, 330);
    const float released = list->Offset();
    EXPECT_GT(list->Velocity(), 0.f);
    Frame(5);
    EXPECT_GT(list->Offset(), released);
    // Long enough for the list either to slow down or to reach its end; both must leave a velocity
    // of exactly 0.
    Frame(600);
    EXPECT_FLOAT_EQ(list->Velocity(), 0.f) << "inertia must end";
    // A list could report no velocity and still creep, so the offset is compared over a few more
    // frames.
    const float resting = list->Offset();
    Frame(5);
    EXPECT_FLOAT_EQ(list->Offset(), resting);
    EXPECT_LE(list->Offset(), list->MaxOffset());
}

TEST_F(WidgetTest, TextInputTakesFocusTextAndKeys)
{
    // The input finds its label and its placeholder as children by name. A maxLength of 5 counts
    // characters, not bytes.
    auto& root = Build(Box("Input", 0, 0, 300, 80, json::array({{{"type", "TextInput"}, {"placeholder", "Name"}, {"maxLength", 5}}}),
                           json::array({Box("Text", 0, 0, 300, 80, json::array({{{"type", "Label"}}})),
                                        Box("Placeholder", 0, 0, 300, 80, json::array({{{"type", "Label"}}}))})));
    auto* input = root.GetComponent<engine::TextInput>();
    auto text = [&](const std::string& t) { Send(InputEvent::Kind::Text, t); };
    auto key = [&](const std::string& k) { Send(InputEvent::Kind::Key, k); };
    // Text sent before the input has focus must be dropped, which is why the placeholder still
    // shows.
    text("ignored");
    EXPECT_EQ(input->Text(), "");
    EXPECT_TRUE(root.FindChild("Placeholder")->ActiveSelf());
    Tap(100, 40);
    EXPECT_TRUE(input->Focused());
    // The newline goes first, leaving seven characters, and the cut then keeps five. The first one
    // takes three bytes in UTF-8, so a cut by bytes would stop after the b.
    text("级ab\ncdef");
    EXPECT_EQ(input->Text(), "级abcd") << "one line, cut at 5 characters";
    key("Backspace");
    EXPECT_EQ(input->Text(), "级abc");
    EXPECT_FALSE(root.FindChild("Placeholder")->ActiveSelf());
    EXPECT_EQ(*root.FindChild("Text")->GetComponent<engine::Label>()->DisplayedText(), "级abc");
    std::string submitted;
    input->AddSubmitListener([&](const std::string& s) { submitted = s; });
    // Return hands the text to the listener and gives up the focus in one go.
    key("Return");
    EXPECT_EQ(submitted, "级abc");
    EXPECT_FALSE(input->Focused());
    // The focus has to be taken again, or the tap elsewhere would have nothing to take away.
    Tap(100, 40);
    Tap(600, 600); // elsewhere: focus goes
    EXPECT_FALSE(input->Focused());
}

} // namespace

namespace {

// A button as the shared templates build one: shadow, lip, a face with its shine, a picture and
// a caption, and a small button of its own inside.
json TemplateButton(const std::string& look)
{
    json button = {{"type", "Button"}, {"target", "Face"}};
    // An empty look leaves the key out altogether, so the button falls back on its default; the
    // test expects that to match grey.
    if (!look.empty())
        button["disabledLook"] = look;
    return Box("Button", 100, 100, 300, 100, json::array({button}), json::array({
        Box("Shadow", 0, 8, 300, 100, json::array({{{"type", "Image"}, {"color", "#1B243326"}, {"cornerRadius", 30}}})),
        Box("Lip", 0, 4, 300, 100, json::array({{{"type", "Image"}, {"color", "#D9692A"}, {"cornerRadius", 30}}})),
        Box("Face", 0, 0, 300, 92, json::array({{{"type", "Image"}, {"color", "#FF8A3D"}, {"cornerRadius", 30}}}),
            json::array({Box("Shine", 10, 4, 280, 40, json::array({{{"type", "Image"}, {"color", "#FFFFFF38"}}}))})),
        Box("Icon", 20, 20, 50, 50, json::array({{{"type", "Image"}, {"sprite", "missing"}}})),
        Box("Text", 80, 0, 200, 92, json::array({{{"type", "Label"}, {"text", "Get"}, {"color", "#794805"}}})),
        Box("Inner", 250, 0, 40, 40, json::array({{{"type", "Image"}, {"color", "#4CC46A"}}, {{"type", "Button"}}}))}));
}

const engine::Image& ImageOf(engine::GameObject& root, const char* path)
{
    // Nothing is checked here: the path must lead to an object that has an Image.
    return *root.FindChild(path)->GetComponent<engine::Image>();
}

// Grey, or the slightly cool grey of the palette.
bool IsGrey(engine::Color c)
{
    // Only neighbouring channels are compared, so red and blue may lie up to 48 apart: (160, 170,
    // 190) passes with steps of 10 and 20. Alpha plays no part.
    return std::abs(c.r - c.g) <= 24 && std::abs(c.g - c.b) <= 24;
}

} // namespace

TEST_F(WidgetTest, ADisabledButtonLooksGreyAndFlatAndComesBackWhenEnabled)
{
    const struct {
        const char* look;
        int faceMin, faceMax;  // the face's grey
        bool textKeepsItsColour;
    } cases[] = {{"", 160, 230, false}, {"grey", 160, 230, false}, {"dark", 60, 140, true}};
    for (const auto& c : cases) {
        auto& root = Build(TemplateButton(c.look));
        auto* button = root.GetComponent<engine::Button>();
        // The look reaches the images and labels by the next frame, so nothing is read before it.
        button->SetInteractable(false);
        Frame();
        ASSERT_TRUE(button->ShowsDisabledLook()) << c.look;
        const auto face = ImageOf(root, "Face").GetStateLook();
        // This stops the test before the lines below read a look that is not there.
        ASSERT_TRUE(face.has_value()) << c.look;
        EXPECT_TRUE(face->replace && IsGrey(face->colour)) << c.look << " " << face->colour.ToString();
        // Green stands for the brightness, as IsGrey has already held the other two channels near
        // it.
        EXPECT_GE(face->colour.g, c.faceMin) << c.look;
        EXPECT_LE(face->colour.g, c.faceMax) << c.look;
        const auto lip = ImageOf(root, "Lip").GetStateLook();
        ASSERT_TRUE(lip.has_value());
        EXPECT_LE(std::abs(lip->colour.g - face->colour.g), 20) << "lip and face nearly one flat grey";
        EXPECT_EQ(ImageOf(root, "Face/Shine").GetStateLook()->colour.a, 0) << "no shine";
        EXPECT_FALSE(ImageOf(root, "Shadow").GetStateLook().has_value()) << "the shadow stays";
        EXPECT_LT(ImageOf(root, "Icon").GetStateLook()->colour.a, 255) << "pictures fade";
        // Disabling goes down through the children but stops at one with a Button of its own.
        EXPECT_FALSE(ImageOf(root, "Inner").GetStateLook().has_value()) << "a button inside keeps its own look";
        const auto* label = root.FindChild("Text")->GetComponent<engine::Label>();
        // The look is applied to the label's own colour, because what counts is the colour that
        // results.
        const engine::Color text = label->GetStateLook()->Apply(label->GetColor());
        if (c.textKeepsItsColour) {
            EXPECT_FALSE(label->GetStateLook()->replace) << "dark buttons keep their texts' colours";
        } else {
            EXPECT_TRUE(IsGrey(text)) << text.ToString();
        }

        button->SetInteractable(true);
        Frame();
        EXPECT_FALSE(button->ShowsDisabledLook());
        // Each image that changed above must lose its look entirely, so that its own colour shows
        // again.
        for (const char* path : {"Face", "Lip", "Face/Shine", "Icon"}) {
            EXPECT_FALSE(ImageOf(root, path).GetStateLook().has_value()) << path;
        }
        EXPECT_FALSE(label->GetStateLook().has_value());
        root.Destroy();
        Frame();
    }
}

TEST_F(WidgetTest, ATintOnlyButtonKeepsItsColoursUnderItsOldTint)
{
    auto& tint = Build(TemplateButton("tint"));
    tint.GetComponent<engine::Button>()->SetInteractable(false);
    Frame();
    EXPECT_FALSE(tint.GetComponent<engine::Button>()->ShowsDisabledLook());
    EXPECT_FALSE(ImageOf(tint, "Face").GetStateLook().has_value());
    // The template gives no disabledColor, so this is the button's default tint. It goes to the
    // target, Face, as a tint and not as a look.
    EXPECT_EQ(ImageOf(tint, "Face").StateTint(), (engine::Color{160, 160, 160, 200}));
}

// The back key taps the topmost showing button that takes it, and the game never sees the key;
// with no such button the key goes on to the game.
TEST_F(WidgetTest, TheBackKeyTapsTheTopmostBackKeyButtonAndGoesNoFurther)
{
    // The buttons stand side by side and do not overlap, so topmost goes by order in the tree:
    // Upper comes after Lower. Plain comes last of all but lacks backKey, and must be passed over.
    auto backButton = [](const std::string& name, float x) {
        return Box(name, x, 0, 100, 100, json::array({{{"type", "Image"}}, {{"type", "Button"}, {"backKey", true}}}));
    };
    auto& root = Build(Box("Layers", 0, 0, 720, 1280, json::array(),
                           json::array({backButton("Lower", 0), backButton("Upper", 200),
                                        Box("Plain", 400, 0, 100, 100,
                                            json::array({{{"type", "Image"}}, {{"type", "Button"}}}))})));
    std::vector<std::string> clicked;
    // The name is captured by value because the loop variable is gone by the time a listener runs.
    for (const char* name : {"Lower", "Upper", "Plain"})
        root.FindChild(name)->GetComponent<engine::Button>()->AddClickListener([&clicked, name] { clicked.push_back(name); });

    // What arrange does is not undone, so the steps depend on their order: the last one disables
    // Lower while Upper is still hidden from the step before.
    struct Step {
        const char* what;
        std::function<void()> arrange;
        const char* key;
        std::vector<std::string> clicked;
        bool gameSeesIt;
    };
    const Step steps[] = {
        {"the topmost one", [] {}, "Escape", {"Upper"}, false},
        {"the phone's back button", [] {}, "AC Back", {"Upper"}, false},
        {"another key", [] {}, "Return", {}, false},
        {"the one below once the top one hides", [&] { root.FindChild("Upper")->SetActive(false); }, "Escape", {"Lower"}, false},
        {"none that can be tapped",
         [&] { root.FindChild("Lower")->GetComponent<engine::Button>()->SetInteractable(false); }, "Escape", {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clicked.clear();
        step.arrange();
        Send(InputEvent::Kind::Key, step.key);
        EXPECT_EQ(clicked, step.clicked);
        // For Return this is false because it is no back key, not because a button took it.
        EXPECT_EQ(mView->Input().BackPressed(), step.gameSeesIt);
    }
}
