// Table view costs. A frame (a scroll step, the rows that come and go, and the painting of the
// screen) must cost the same with 10,000 rows as with 100 (ratio at most 1.2), and appending rows
// must be linear (the cost per row with 10,000 rows within 1.5 times that with 1,000).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/stage.h"
#include "platform/loop/event_loop.h"
#include "platform/render/painter.h"
#include "platform/system/device_profile.h"
#include "platform/widgets/table_view.h"
#include "run_times.h"

namespace qv {
namespace {

constexpr float kRowHeight = 45;

struct Screen {
  ManualClock clock;
  EventLoop loop{clock};
  ContentArea area = computeContentArea(DeviceProfile{});
  Stage stage{area.width, area.height};
  std::shared_ptr<TableView> table;

  explicit Screen(int rows) {
    stage.setVisibleBounds(area.visible);
    TableViewOptions o;
    o.top = 41;
    o.width = area.width;
    o.height = area.height - 81;
    o.hideBackground = true;
    o.bottomPadding = o.height / 2;
    // A chat-like row: a name and a line of text.
    o.onRowRender = [](const TableRowRenderEvent& e) {
      auto name = Text::makeWrapped("user" + std::to_string(e.index % 50), 48, 4, 0, kFontRobotoBold, 14);
      name->setColor(rgb(40, 40, 40));
      e.row.insert(name);
      auto line = Text::makeWrapped("Message number " + std::to_string(e.index), 48, 22, e.width - 65,
                                    kFontRobotoRegular, 14);
      line->setColor(rgb(70, 70, 70));
      e.row.insert(line);
      auto avatar = Rect::make(5, 3.5f, 38, 38);
      avatar->setFillColor(rgb(120, 160, 200));
      e.row.insert(avatar);
    };
    table = TableView::make(loop, o);
    stage.scenesLayer()->insert(table);
    for (int i = 0; i < rows; ++i)
      table->insertRow({.height = kRowHeight,
                        .rowColor = Paint::gradient(rgb(250, 250, 250), rgb(240, 240, 240)),
                        .lineColor = rgb(220, 220, 220)});
  }
};

void BM_Frame(benchmark::State& state) {
  Screen s(static_cast<int>(state.range(0)));
  const QSize size(480, 800);
  // Scroll back and forth around the middle of the list, 13 points a frame.
  const float middle = -s.table->contentHeight() / 2;
  float step = 13, delta = 0;
  for (auto _ : state) {
    delta += step;
    if (delta > 1500 || delta < -1500) step = -step;
    s.table->setContentOffset(middle + delta);
    QImage img = renderStage(s.stage, size);
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["drawn_rows"] = static_cast<double>(s.table->drawnRows().size());
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AppendRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Screen>(0);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) s->table->insertRow({.height = kRowHeight});
    benchmark::DoNotOptimize(s->table->contentHeight());
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  // Seconds per row (printed with its SI prefix: "88n" is 88 ns).
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AppendRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    bool ok = qv::bench::withinLimit("frame with 10,000 rows / frame with 100 rows",
                                     times.ratio("BM_Frame/10000", "BM_Frame/100"), 1.2);
    // Per row: the 10,000-row time over ten times the 1,000-row time.
    ok = qv::bench::withinLimit("per-row append cost at 10,000 rows / at 1,000 rows",
                                times.ratio("BM_AppendRows/10000", "BM_AppendRows/1000", 10), 1.5) &&
         ok;
    return ok ? 0 : 1;
  });
}
