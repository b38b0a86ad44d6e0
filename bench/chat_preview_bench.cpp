// The live chat preview's cost for a reply of 1,000 text messages: reading the reply, measuring
// each row's text and inserting the rows must cost at most 1.3 times measuring the same texts and
// inserting 1,000 rows into a bare table view.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/frame/frame.h"
#include "app/signin/chat_preview.h"
#include "platform/display/text_image.h"
#include "platform/widgets/table_view.h"
#include "run_times.h"
#include "support/app_harness.h"

namespace qv {
namespace {

// Both benchmarks loop up to this count and draw their strings from text(), so they measure the
// same texts and insert the same number of rows.
constexpr int kMessages = 1000;

std::string text(int i) {
  return "Message number " + std::to_string(i) + ": anyone around for a walk by the river later today?";
}

// User ids and names repeat with a period of five: message 7 comes from userid 42 with the name
// "user2", and message 10 from userid 40 with "user0".
std::string replyBody() {
  nlohmann::json messages = nlohmann::json::array();
  for (int i = 1; i <= kMessages; ++i)
    messages.push_back({{"serverid", i},
                        {"userid", 40 + i % 5},
                        {"username", "user" + std::to_string(i % 5)},
                        {"profileimageid", "0"},
                        {"messagetype", "0"},
                        {"message", text(i)},
                        {"timestamp", 1700000000 + i}});
  return nlohmann::json{{"status", 1}, {"datatype", "chatroomPoll"}, {"firstPoll", 0}, {"messages", messages}}
      .dump();
}

void BM_PreviewReply(benchmark::State& state) {
  test::AppHarness h;
  // The reply is built once, before the loop, and handed straight to the listener, so neither
  // building the JSON nor a request counts in the time.
  HttpResponse reply;
  reply.status = 200;
  reply.body = replyBody();
  for (auto _ : state) {
    // Each round needs a fresh preview, or the rows of earlier rounds would still be in it. Making
    // it is kept off the clock.
    state.PauseTiming();
    auto layer = Group::make();
    auto preview = std::make_unique<app::ChatPreview>(h.frame(), *layer);
    state.ResumeTiming();
    preview->previewPollListener(reply);
    benchmark::DoNotOptimize(preview->rows().size());
    // The preview was given a reference to the layer, so it is destroyed first, while the layer
    // still exists and the clock is stopped.
    state.PauseTiming();
    preview.reset();
    state.ResumeTiming();
  }
}

void BM_MeasureAndInsert(benchmark::State& state) {
  test::AppHarness h;
  std::vector<std::string> texts;
  for (int i = 1; i <= kMessages; ++i) texts.push_back(text(i));
  for (auto _ : state) {
    state.PauseTiming();
    TableViewOptions o;
    o.width = 320;
    o.height = 400;
    auto list = TableView::make(h.frame().platform.loop, std::move(o));
    state.ResumeTiming();
    for (const std::string& t : texts) {
      TextLayoutSpec spec;
      spec.text = t;
      spec.size = 14;
      // Wrapping at 255 makes line breaking part of the measured work.
      spec.wrapWidth = 255;
      TableRowOptions row;
      // The row is the text's height plus a fixed 22, so a text 34 high gives a row of 56.
      row.height = measureText(spec).height + 22;
      list->insertRow(row);
    }
    benchmark::DoNotOptimize(list->contentHeight());
  }
}

// main looks up both results by these function names, so a rename has to be made there too.
BENCHMARK(BM_PreviewReply)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MeasureAndInsert)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    // The exit status carries the verdict: 12 ms against 10 ms is a ratio of 1.2 and gives 0,
    // while 15 ms against 10 ms gives 1.
    double r = times.ratio("BM_PreviewReply", "BM_MeasureAndInsert");
    return qv::bench::withinLimit("preview reply / measure and insert", r, 1.3) ? 0 : 1;
  });
}
