// Bringing many records into the 100,000-record catalogue (bench/sample_catalogue.h): an
// import of 10,000 new records, and the same import again, when every one is a duplicate; and
// a merge of two copies of the catalogue that each changed a fifth of it, a tenth on both sides.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/rate_reporter.h"
#include "bench/sample_catalogue.h"
#include "bench/silent_prompts.h"
#include "exchange/import.h"
#include "store/merge.h"
#include "store/pass_list.h"

namespace torvane {
namespace {

using bench::kRecords;
// Each import brings this many records, and the check after every timed import expects exactly
// this many to come out as added or duplicates.
constexpr int kImported = 10000;
// Goals in milliseconds for the wall time FindWallMs reports, checked by PrintGoal after the runs.
constexpr double kImportGoalMs = 1000;
constexpr double kMergeGoalMs = 2000;

// The whole catalogue is built first and handed to Assign in one move, so the list takes all
// kRecords records at once instead of growing one record at a time.
void FillCatalogue(TPassList& list) {
    std::vector<TPassItem> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) records.push_back(bench::MakeRecord(i));
    list.Assign(std::move(records));
}

// The candidates are numbered from kRecords upward: with 100,000 records they are
// MakeRecord(100000) to MakeRecord(109999), past every index the catalogue used, and all get the
// same Path.
std::vector<exchange::Candidate> NewCandidates() {
    std::vector<exchange::Candidate> candidates(kImported);
    for (int i = 0; i < kImported; ++i) {
        candidates[static_cast<size_t>(i)].item = bench::MakeRecord(kRecords + i);
        candidates[static_cast<size_t>(i)].item.Path = "インポート";
    }
    return candidates;
}

// twice: the candidates are imported once before the timing, so each is a duplicate.
void Import(benchmark::State& state, bool twice) {
    SilentPrompts prompts;
    ByteCollator collator;
    PosixFileOps fileOps;
    const std::vector<exchange::Candidate> candidates = NewCandidates();
    for (auto _ : state) {
        // A fresh catalogue and, for the duplicate case, the first import are made with timing
        // paused, so only the second AddCandidates is measured.
        state.PauseTiming();
        // A new list each iteration: reusing one would turn the new-records case into a duplicate
        // run after the first pass.
        TPassList list(prompts, collator, fileOps);
        FillCatalogue(list);
        if (twice) exchange::AddCandidates(list, candidates, exchange::UnstorablePolicy::Replace);
        state.ResumeTiming();
        const exchange::ImportSummary summary =
            exchange::AddCandidates(list, candidates, exchange::UnstorablePolicy::Replace);
        if (summary.added + summary.duplicates != kImported) state.SkipWithError("records went missing");
    }
}
void BM_ImportNew(benchmark::State& state) {
    Import(state, false);
}
void BM_ImportDuplicates(benchmark::State& state) {
    Import(state, true);
}

void BM_MergeThreeWays(benchmark::State& state) {
    std::vector<TPassItem> base, ours, theirs;
    std::vector<int> origin;
    for (int i = 0; i < kRecords; ++i) {
        base.push_back(bench::MakeRecord(i));
        ours.push_back(base.back());
        theirs.push_back(base.back());
        origin.push_back(i);
        // Ours changes the records whose index ends in 0 or 3 and theirs those ending in 5 or 3,
        // so each side changes 2 in every 10 (a fifth). The 3s, a tenth, differ on both sides with
        // different memos.
        if (i % 10 == 0 || i % 10 == 3) ours.back().Memo = "changed here";
        if (i % 10 == 5 || i % 10 == 3) theirs.back().Memo = "changed there";  // 3: a conflict
    }
    for (auto _ : state) {
        const MergeResult result = MergeThreeWays(base, ours, origin, theirs);
        // Keeps the merge result alive so the call cannot be optimised away.
        benchmark::DoNotOptimize(result.records.data());
    }
}

// Each benchmark is run as three repetitions of one iteration, and only their aggregates are
// reported.
BENCHMARK(BM_ImportNew)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_ImportDuplicates)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_MergeThreeWays)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly();

void PrintGoal(const RateReporter& times, const char* name, const char* what, double goalMs) {
    const double ms = times.FindWallMs(name);
    // A time of zero or less, as for a benchmark that did not run, counts as not met.
    std::printf("%-46s %8.1f ms  goal < %.0f ms: %s\n", what, ms, goalMs, ms > 0 && ms < goalMs ? "met" : "NOT MET");
}

}  // namespace
}  // namespace torvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    torvane::RateReporter times;
    benchmark::RunSpecifiedBenchmarks(&times);
    std::printf("\n");
    torvane::PrintGoal(times, "BM_ImportNew", "import 10,000 records into 100,000", torvane::kImportGoalMs);
    torvane::PrintGoal(times, "BM_ImportDuplicates", "the same import again (all duplicates)",
                       torvane::kImportGoalMs);
    torvane::PrintGoal(times, "BM_MergeThreeWays", "three-way merge, 10,000 records changed on both sides", torvane::kMergeGoalMs);
    benchmark::Shutdown();
    return 0;
}
