// Benchmarks for engine/ui: the per-frame layout of a canvas of 500 widgets, a pointer hit test
// over it (the top-most of 500 overlapping candidates, then the walk up to the widget), a whole
// click through the pointer path, and the preferred height of a 200-character wrapped text with
// the real font.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

namespace ui = engine::ui;

// 50 panels of 9 buttons and a label each, every panel over the screen centre: 500 raycast
// targets (450 buttons, 50 panel images) among 550 UI objects.
class Board {
public:
    Board() {
        engine::GameObject& canvas = engine_.create_object("Canvas");
        canvas.add_component<ui::RectTransform>();
        canvas.add_component<ui::Canvas>();
        for (int p = 0; p < 50; ++p) {
            engine::GameObject& panel =
                add(canvas, "panel" + std::to_string(p), {0, 0}, {900, 900});
            panel.add_component<ui::Image>();
            for (int b = 0; b < 9; ++b) {
                ui::Vec2 at{float(b % 3 - 1) * 300, float(b / 3 - 1) * 300};
                engine::GameObject& o = add(panel, "button" + std::to_string(b), at, {280, 280});
                o.add_component<ui::Image>();
                o.add_component<ui::Button>().add_listener([this] { ++clicks; });
            }
            auto& label = add(panel, "label", {0, 420}, {900, 60}).add_component<ui::Text>();
            label.text = "Panel " + std::to_string(p);
            label.raycast_target = false;
        }
    }

    ui::UiSystem& ui() { return ui_; }
    int clicks = 0;

private:
    engine::GameObject& add(engine::GameObject& parent, std::string name, ui::Vec2 at,
                            ui::Vec2 size) {
        engine::GameObject& o = engine_.create_object(std::move(name), &parent);
        auto& rt = o.add_component<ui::RectTransform>();
        rt.anchored_position = at;
        rt.size_delta = size;
        return o;
    }

    engine::Engine engine_;
    ui::UiSystem& ui_ = engine_.system<ui::UiSystem>();
};

void BM_UiLayout500(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.ui().layout();
}
BENCHMARK(BM_UiLayout500);

void BM_UiHitTest500(benchmark::State& state) {
    Board board;
    board.ui().layout();
    float x = 0;
    for (auto _ : state) {
        x = x > 800 ? 0 : x + 7;
        benchmark::DoNotOptimize(board.ui().pick({560 + x, 540}));
    }
}
BENCHMARK(BM_UiHitTest500);

void BM_UiClick500(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.ui().click({960, 540});
    if (board.clicks != int(state.iterations())) state.SkipWithError("a click was lost");
}
BENCHMARK(BM_UiClick500);

void BM_TextPreferredHeight200(benchmark::State& state) {
    engine::Engine engine;
    auto& text = engine.create_object("text").add_component<ui::Text>();
    text.font_size = 28;
    while (text.text.size() < 200) text.text += "Passengers board at the stop. ";
    text.text.resize(200);
    float height = 0;
    for (auto _ : state) {
        height = text.preferred_height_for(400);
        benchmark::DoNotOptimize(height);
    }
    state.counters["lines"] = double(height / text.line_height());
    if (!engine.system<ui::UiSystem>().font().has_metrics()) state.SkipWithError("no font file");
}
BENCHMARK(BM_TextPreferredHeight200);

}  // namespace
