// Chat room list frames. Flicking through 1,000 mixed rows (texts of one and two lines, pictures,
// audio and video clips, every picture in the cache), a frame (a scroll step, the rows that come
// into view drawn by renderChatroomRow, the rows that leave destroyed, the screen painted) must
// cost at most 1.5 times the same frame over rows that draw only their two texts.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <string>

#include "app/chatrooms/message_list_fixture.h"
#include "app/frame/image_cache.h"
#include "app/frame/image_test_support.h"
#include "run_times.h"

namespace qv::app {
namespace {

constexpr int kRows = 1000;
constexpr float kStep = 30;  // points a frame: a brisk flick shows a new row every other frame

struct Screen : testing::MessageListFixture {
  explicit Screen(bool textsOnly) {
    for (int i = 0; i < 8; ++i)
      test::putInCache(h.directories(), imageCacheFileName("media" + std::to_string(i), "thumb"),
                       test::jpegBytes(64, 64, QColor::fromHsv(i * 40, 160, 200)));
    if (textsOnly) seams.renderChatroomRow = [this](const TableRowRenderEvent& e) { drawTexts(e); };
    for (int i = 0; i < kRows; ++i) {
      ChatroomRow r;
      r.messagetype = i % 6 < 3 ? kChatroomText : i % 6 - 2;
      std::string media = "media" + std::to_string(i % 8);
      switch (r.messagetype) {
        case kChatroomText:
          r.message = i % 2 ? "Short message " + std::to_string(i)
                            : "A longer message that wraps onto a second line of the list, number " +
                                  std::to_string(i);
          break;
        case kChatroomPicture:
          r.message = media;
          break;
        default:
          r.message = media + "|" + std::to_string(5 + i % 100);
      }
      r.userid = 100 + i % 20;
      r.username = "user" + std::to_string(i % 20);
      r.profileimageid = "media" + std::to_string((i + 3) % 8);
      add(r, &frame);
    }
  }

  // The reference row: the sender's name and the message line as the rows draw them, nothing
  // else.
  void drawTexts(const TableRowRenderEvent& e) {
    const ChatroomRow& r = rows[static_cast<size_t>(e.index)];
    const ChatRowStyle& s = list->rowContext().style;
    auto name = Text::makeWrapped(r.username, 48, 1, 0, s.name.font, s.name.size);
    name->setColor(s.name.color);
    name->setEmboss(rgb(100, 100, 100), rgb(0, 0, 0, 0));
    e.row.insert(name);
    std::string text = r.messagetype == kChatroomText ? r.message : "Audio Message (0:12)";
    auto line = Text::makeWrapped(text, 48, 19, s.right - 65, s.message.font, s.message.size);
    line->setColor(s.message.color);
    e.row.insert(line);
  }
};

void flick(benchmark::State& state, bool textsOnly) {
  Screen s(textsOnly);
  const float end = s.table->endOffset();
  float offset = 0;
  int drawn = 0;
  s.seams.renderChatroomRow = [&, inner = s.seams.renderChatroomRow](const TableRowRenderEvent& e) {
    ++drawn;
    inner(e);
  };
  for (auto _ : state) {
    offset -= kStep;
    if (offset < end) offset = 0;
    s.table->setContentOffset(offset);
    QImage img = s.h.app().render();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["rows_drawn_per_frame"] =
      benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}

void BM_FlickMixedRows(benchmark::State& state) {
  flick(state, false);
}
void BM_FlickTextOnlyRows(benchmark::State& state) {
  flick(state, true);
}
BENCHMARK(BM_FlickMixedRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FlickTextOnlyRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qv::app

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    bool ok = qv::bench::withinLimit("flick frame over mixed rows / over rows of two texts",
                                     times.ratio("BM_FlickMixedRows", "BM_FlickTextOnlyRows"), 1.5);
    return ok ? 0 : 1;
  });
}
