#pragma once
#include "frame/WindowCore.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A window system that does what the core asks at once and records it: the
// window is where it was last placed (or where the test puts it, as a
// window manager would), timers run as the test lets time pass, and a
// store lands at once or later, or fails, as the test says.
class FakeWindowSystem : public CWindowPort {
public:
    WindowRect window{30, 30, 600, 300};
    bool takesDrags = false; // a window manager that carries drags
    bool buttonHeld = false;
    bool storesLand = true;
    bool layersKept = true; // a window manager that keeps windows above or below
    std::vector<WindowRect> placed;
    std::vector<std::pair<bool, DevicePoint>> handed;
    int takenBack = 0;
    std::vector<std::vector<WindowRect>> shapes;
    std::vector<int> opacities;
    std::vector<Layer> layers;
    std::vector<Layer> chosenLayers;
    std::vector<bool> fixed;
    std::optional<bool> cursor;
    std::vector<std::vector<SettingValue>> saves;
    std::vector<std::string> told;
    int dates = 0;
    int settled = 0;
    std::map<CoreTimer, Ms> deadlines;
    Ms now = 0;
    CWindowCore* core = nullptr;

    Ms Now() const override { return now; }
    WindowRect Geometry() const override { return window; }
    std::vector<ScreenArea> Screens() const override
    {
        return {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}, {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}};
    }
    // As on Windows, where the window's change comes back at once.
    void Place(const WindowRect& rect) override
    {
        placed.push_back(rect);
        window = rect;
        core->Seen(WindowState::Normal);
    }
    bool HandOver(bool sizes, DevicePoint at) override
    {
        handed.emplace_back(sizes, at);
        return takesDrags;
    }
    void TakeBack() override { ++takenBack; }
    bool ButtonHeld() const override { return buttonHeld; }
    void Shape(const std::vector<WindowRect>& rects) override { shapes.push_back(rects); }
    void Opacity(int alpha) override { opacities.push_back(alpha); }
    bool TakesLayers() const override { return layersKept; }
    void PutInLayer(Layer layer) override { layers.push_back(layer); }
    void Fixed(bool f) override { fixed.push_back(f); }
    void CornerCursor(bool corner) override { cursor = corner; }
    void Arm(CoreTimer timer, std::optional<Ms> ms) override
    {
        if (ms)
            deadlines[timer] = now + *ms;
        else
            deadlines.erase(timer);
    }
    void Save(std::vector<SettingValue> values) override
    {
        saves.push_back(std::move(values));
        core->Saved(storesLand, storesLand ? "" : "Read-only file system");
    }
    void Tell(const std::string& reason) override { told.push_back(reason); }
    void ShowDate() override { ++dates; }
    void LayerChosen(Layer layer) override { chosenLayers.push_back(layer); }
    void Settled() override { ++settled; }

    // Lets time pass to `at`, each timer running as it falls due.
    void RunTo(Ms at)
    {
        for (;;) {
            auto next = deadlines.end();
            for (auto it = deadlines.begin(); it != deadlines.end(); ++it)
                if (it->second <= at && (next == deadlines.end() || it->second < next->second))
                    next = it;
            if (next == deadlines.end())
                break;
            now = next->second;
            const CoreTimer timer = next->first;
            deadlines.erase(next);
            core->Due(timer);
        }
        now = at;
    }
    // The window manager (or the user through it) puts the window at `r`.
    void Moves(const WindowRect& r, WindowState state = WindowState::Normal)
    {
        window = r;
        core->Seen(state);
    }
};
