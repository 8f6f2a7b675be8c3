// The strong data file with the torvane-cli users run (the optimised build beside this program),
// as whole processes, in one run:
//   - a 1,000-record .tvdx with the default parameters dumped: goal under 1 s, the key
//     derivation's time printed beside it;
//   - the 100,000-record sample catalogue saved (convert from .csv) and loaded (dump) as .tvdx and
//     as .tvd: goal, the .tvdx minus one key derivation at least as fast as the .tvd, judged on
//     rounds that time the three back to back;
//   - a header asking for 4 GiB refused: no key derived, so microseconds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/cli_process.h"
#include "bench/rate_reporter.h"
#include "bench/sample_catalogue.h"
#include "store/pass_list.h"
#include "store/strong_file.h"

namespace torvane {
namespace {

// The small file takes every (kRecords / kSmallRecords)th record of the catalogue: with 100,000
// and 1,000 that is records 0, 100, 200, up to 99,900.
constexpr int kSmallRecords = 1000;
constexpr double kSmallGoalMs = 1000;
// Five timed rounds per pair; the median is the third of the sorted ratios.
constexpr int kRounds = 5;

// Paths in the scratch folder and the tool's path; ok is set only after every file was made and
// the tool is executable.
struct Files {
    std::string folder, plain, protect, strong, small, out, cli;
    std::string unsupported;  // bytes of a file whose header asks for 4 GiB
    bool ok = false;
};

using bench::Quote;
using bench::Shell;

// One random source for every seal in the program, made on first use.
ISecureRandom& BenchRandom() {
    static PosixSecureRandom random;
    return random;
}

// Wall time of one call of work in milliseconds, read from the monotonic steady clock so clock
// changes cannot skew a round.
template <class Work>
double MillisecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Made once on the first call. Any step that fails returns early with ok false, and every process
// benchmark then skips instead of running on missing files.
const Files& BenchFiles() {
    static const Files files = [] {
        Files f;
        f.folder = bench::MakeScratchFolder("torvane-strong-bench");
        if (f.folder.empty()) return f;
        f.plain = f.folder + "/data.csv";
        f.protect = f.folder + "/data.tvd";
        f.strong = f.folder + "/data.tvdx";
        f.small = f.folder + "/small.tvdx";
        f.out = f.folder + "/out";
        f.cli = bench::CliBesideThisProgram();
        PosixFileOps fileOps;
        if (bench::WriteSampleFiles(f.plain, f.protect, fileOps) <= 0) return f;
        SilentPrompts prompts;
        ByteCollator collator;
        TPassList list(prompts, collator, fileOps);
        // The file kind is set from the path before each load and save, so the same list is read
        // as .csv and then written as .tvdx.
        list.SetFileKind(f.plain);
        if (list.LoadFromFile(f.plain) != LoadResult::Loaded) return f;
        list.SetFileKind(f.strong);
        list.Password = bench::kPassword;
        if (!list.SaveToFile(f.strong)) return f;
        TPassList small(prompts, collator, fileOps);
        // Copies records at the stride described for kSmallRecords from the loaded catalogue.
        for (int i = 0; i < kSmallRecords; ++i) small.AddItem(list.Item(i * (bench::kRecords / kSmallRecords)));
        small.SetFileKind(f.small);
        small.Password = bench::kPassword;
        if (!small.SaveToFile(f.small)) return f;
        // Light parameters keep this seal quick; the sealed bytes serve only as the header that is
        // altered below.
        StrongParams light{256, 1, 1};
        if (!SealStrong("", "x", light, BenchRandom(), f.unsupported)) return f;
        // Overwriting header bytes 12 to 15 with 0xff turns the header into the one asking for 4
        // GiB.
        f.unsupported[12] = f.unsupported[13] = f.unsupported[14] = f.unsupported[15] = '\xff';
        // The tool processes inherit the environment, so they find the password here.
        setenv("TORVANE_PASSWORD", bench::kPassword, 1);
        f.ok = access(f.cli.c_str(), X_OK) == 0;
        return f;
    }();
    return files;
}

// Every iteration starts one shell command; a failing command marks the benchmark as skipped with
// the command in the message.
void RunEach(benchmark::State& state, const std::string& command) {
    if (!BenchFiles().ok) {
        state.SkipWithError("no torvane-cli beside this program, or the sample files could not be made");
        return;
    }
    for (auto _ : state) {
        if (!Shell(command)) state.SkipWithError(("failed: " + command).c_str());
    }
}

// Seals an empty payload with the default parameters; the summary prints its time as the key
// derivation's.
void BM_KeyDerivationDefault(benchmark::State& state) {
    std::string file;
    for (auto _ : state) {
        if (!SealStrong("", bench::kPassword, StrongParams(), BenchRandom(), file)) state.SkipWithError("no key");
    }
}
// Each open must be refused as Unsupported; the benchmark is skipped the first time it is not.
void BM_RefuseUnsupportedHeader(benchmark::State& state) {
    const Files& f = BenchFiles();
    SecretBuffer plain;
    for (auto _ : state) {
        if (OpenStrong(f.unsupported, bench::kPassword, plain) != StrongOpenResult::Unsupported) {
            state.SkipWithError("not refused");
        }
    }
}
void BM_CliDumpStrong1000(benchmark::State& state) {
    RunEach(state, Quote(BenchFiles().cli) + " dump " + Quote(BenchFiles().small) + " >/dev/null");
}
// Each iteration writes the same output file over again.
void BM_CliSaveProtected(benchmark::State& state) {
    RunEach(state,
            Quote(BenchFiles().cli) + " convert " + Quote(BenchFiles().plain) + " " + Quote(BenchFiles().out + ".tvd"));
}
void BM_CliSaveStrong(benchmark::State& state) {
    RunEach(state, Quote(BenchFiles().cli) + " convert " + Quote(BenchFiles().plain) + " " +
                       Quote(BenchFiles().out + ".tvdx"));
}
void BM_CliLoadProtected(benchmark::State& state) {
    RunEach(state, Quote(BenchFiles().cli) + " dump " + Quote(BenchFiles().protect) + " >/dev/null");
}
void BM_CliLoadStrong(benchmark::State& state) {
    RunEach(state, Quote(BenchFiles().cli) + " dump " + Quote(BenchFiles().strong) + " >/dev/null");
}

BENCHMARK(BM_KeyDerivationDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// No fixed iteration count: the library chooses how many runs of the refusal it times.
BENCHMARK(BM_RefuseUnsupportedHeader)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CliDumpStrong1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliSaveProtected)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliSaveStrong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliLoadProtected)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CliLoadStrong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PrintSummary(const RateReporter& times) {
    const double kdf = times.FindWallMs("BM_KeyDerivationDefault");
    const double small = times.FindWallMs("BM_CliDumpStrong1000");
    std::printf("\nstrong data file, torvane-cli %s as whole processes\n", BenchFiles().cli.c_str());
    std::printf(
        "%d-record .tvdx dump: %.1f ms (key derivation 64 MiB, 3 iterations, 2 lanes: %.1f ms), goal < %.0f "
        "ms: %s\n",
        kSmallRecords, small, kdf, kSmallGoalMs, small > 0 && small < kSmallGoalMs ? "met" : "NOT MET");
    // The goal is judged on rounds that time the key derivation, the .tvdx command and the .tvd
    // command one right after another: measured apart, they meet a shared machine at different
    // speeds. The median of the rounds' ratios counts.
    const Files& f = BenchFiles();
    // For each of save and load, the names whose means are printed and the commands the rounds
    // replay back to back.
    const struct {
        const char* label;
        const char* strongMean;
        const char* linedMean;
        std::string strong, lined;
    } pairs[] = {
        {"save", "BM_CliSaveStrong", "BM_CliSaveProtected",
         Quote(f.cli) + " convert " + Quote(f.plain) + " " + Quote(f.out + ".tvdx"),
         Quote(f.cli) + " convert " + Quote(f.plain) + " " + Quote(f.out + ".tvd")},
        {"load", "BM_CliLoadStrong", "BM_CliLoadProtected", Quote(f.cli) + " dump " + Quote(f.strong) + " >/dev/null",
         Quote(f.cli) + " dump " + Quote(f.protect) + " >/dev/null"}};
    for (const auto& p : pairs) {
        std::printf("%d records %s, means of the runs above: .tvdx %.1f ms, .tvd %.1f ms\n", bench::kRecords, p.label,
                    times.FindWallMs(p.strongMean), times.FindWallMs(p.linedMean));
        // Without the files only the means are printed; the rounds would run commands on files
        // that are not there.
        if (!f.ok) continue;
        std::vector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            // The key derivation is timed in this process in every round, right before the two
            // tool commands.
            const double key = MillisecondsOf([] {
                std::string file;
                SealStrong("", bench::kPassword, StrongParams(), BenchRandom(), file);
            });
            const double strong = MillisecondsOf([&] { Shell(p.strong); });
            const double lined = MillisecondsOf([&] { Shell(p.lined); });
            // The .tvd's time over the .tvdx's time less the key derivation, floored at 1 ms so a
            // key time near or above the .tvdx time cannot divide by zero or go negative: .tvdx
            // 900 ms, key 700 ms, .tvd 250 ms gives 250 / 200 = 1.25.
            ratios.push_back(lined / std::max(strong - key, 1.0));
            std::printf("  round %d: .tvdx %.1f ms minus key derivation %.1f ms = %.1f ms; .tvd %.1f ms; %.2fx\n",
                        round + 1, strong, key, strong - key, lined, ratios.back());
        }
        std::sort(ratios.begin(), ratios.end());
        // With kRounds 5, index 5 / 2 = 2, the middle of the sorted ratios.
        const double median = ratios[ratios.size() / 2];
        std::printf(
            "%d records %s: the .tvdx without its key derivation at %.2fx the .tvd's speed (median of %d "
            "rounds), goal >= 1: %s\n",
            bench::kRecords, p.label, median, kRounds, median >= 1 ? "met" : "NOT MET");
    }
}

// Removes every file written to disk; the refused header only ever lived in memory.
void RemoveFiles() {
    const Files& f = BenchFiles();
    for (const std::string& file : {f.plain, f.protect, f.strong, f.small, f.out + ".tvd", f.out + ".tvdx"}) {
        std::remove(file.c_str());
    }
    rmdir(f.folder.c_str());
}

}  // namespace
}  // namespace torvane

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    torvane::RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library shuts down before the summary, whose rounds time the commands outside the
    // benchmark library.
    benchmark::Shutdown();
    torvane::PrintSummary(reporter);
    torvane::RemoveFiles();
    return 0;
}
