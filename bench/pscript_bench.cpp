// Compiling 100 particle scripts into one template, our four scripts in
// turn, each with a system name of its own; per_script is the time one
// compile takes.
#include "enfx/ParticleTemplate.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Loads the script files of the resource folder, repeats them until there are 100 texts, and times
// one emitter compiling them all. The emitter is set up once, so later iterations compile the same
// names into it again.
constexpr int scripts = 100;

std::vector<std::string> load_scripts()
{
    std::vector<std::string> ours;
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(TAVRIN_DATA_DIR) / "resource/psys")) {
        std::ifstream in(e.path(), std::ios::binary);
        ours.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> out;
    // The empty test stops the loop before a remainder by zero; the short list is then reported as
    // an error below.
    for (int i = 0; i < scripts && !ours.empty(); ++i) {
        std::string s = ours[size_t(i) % ours.size()];
        const size_t quote = s.find("ParticleSystem \"");
        // The searched text is 16 characters long, so the insertion lands just after the opening
        // quote: in copy 3, "Smoke" becomes "N3 Smoke".
        if (quote != std::string::npos)
            s.insert(quote + 16, "N" + std::to_string(i) + " ");
        out.push_back(std::move(s));
    }
    return out;
}

void BM_CompileScripts(benchmark::State& state)
{
    const std::vector<std::string> texts = load_scripts();
    ParticleEmitter emitter;
    emitter.init();
    int failed = 0;
    for (auto _ : state) {
        for (const std::string& t : texts)
            failed += emitter.compile(t.c_str()) ? 0 : 1;
        benchmark::DoNotOptimize(emitter.sequence_count());
    }
    if (failed || texts.size() != size_t(scripts))
        state.SkipWithError("a script did not compile");
    // A rate counter inverted is time divided by iterations x 100, the seconds for one script.
    state.counters["per_script"] =
        benchmark::Counter(double(state.iterations()) * scripts,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompileScripts)->Unit(benchmark::kMillisecond);

} // namespace
