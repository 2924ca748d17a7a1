#pragma once

#include <vector>

namespace engine {
class RectTransform;
class Toggle;
} // namespace engine

namespace Vornhal {

// The bottom bar's widths and order: four toggles off and one on fill the canvas width exactly,
// the on one wider (by the design ratio of its two looks) and drawn above the others.
class ToggleBar {
public:
    ToggleBar() = delete;

    struct Widths {
        float off = 0;
        float on = 0;
    };

    // With r = designOn / designOff: off = W / (r + 4), on = r * W / (r + 4).
    static Widths Compute(float canvasWidth, float designOff, float designOn);

    // Gives each toggle's "On" and "Off" looks their widths (heights kept).
    static void SizeLooks(const std::vector<engine::Toggle*>& toggles, Widths widths);

    // Left to right from -W / 2 in array order: the on toggle moves to child position 4 (on top)
    // and takes the on width, the off ones to positions 0, 1, ... and the off width; each
    // centre sits at x + width / 2, its height and vertical position kept.
    static void Relayout(const std::vector<engine::Toggle*>& toggles, float canvasWidth, Widths widths);
};

} // namespace Vornhal
