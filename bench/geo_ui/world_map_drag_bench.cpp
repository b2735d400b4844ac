// The work of one step of a drag across the world map: the mouse move reaches the dialog, which
// reads every field, converts the point to UTM, moves the marker, writes every field back, and
// the window repaints what changed. A drag feels smooth while a step stays well under a
// millisecond.
//
//   cmake --build build --target world_map_drag_bench
//   build/bench/geo_ui/world_map_drag_bench
//
// Runs on Qt's offscreen platform, so it needs no display; the "per_move" counter is the figure.
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "quillon/platform/qt_bridge.h"
#include "world_map_dlg.h"

namespace {

using quillon::CWorldMapDlg;
namespace platform = quillon::platform;

// Runs `body` inside the dialog's modal loop, then ends the dialog.
void InsideModalLoop(platform::Dialog& dialog, const std::function<void()>& body) {
    const auto previous = platform::SetModalObserver([&](platform::Dialog& running) {
        if (&running == &dialog) body();
        running.EndDialog(platform::kIdCancel);
    });
    dialog.DoModal();
    platform::SetModalObserver(previous);
}

void BM_WorldMapDragStep(benchmark::State& state) {
    CWorldMapDlg map;
    map.SetPosition(0, 0);
    InsideModalLoop(map, [&] {
        QWindow* window = platform::WindowOf(map)->windowHandle();
        // Press on the map, then sweep back and forth across it with the button held, one
        // pixel per step, over latitudes inside the UTM zones.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(60, 60));
        int x = 60, dx = 1;
        for (auto _ : state) {
            x += dx;
            if (x == 330 || x == 20) dx = -dx;
            QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, {}, QPoint(x, 60 + x % 100));
            QCoreApplication::processEvents();  // anything the move left to do, the repaint included
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(x, 60));
    });
    state.counters["per_move"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldMapDragStep)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetUpDesktopLook();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
