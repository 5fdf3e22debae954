// The positional formatter: 1,000,000 formats of a 60-character text with
// three arguments (a text, a money number and a number) in each code-page
// mode. Mode 1 runs on code page 932; modes 0, 2 and 3 are reached through a
// refused code page, as the code page file would give them.
#include "ilib/CodePage.h"
#include "ilib/FormatText.h"

#include "win32/MsgBox.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string format_60 = "Guest %1s paid %2,2d for %3d nights at the old harbour inn!";
const std::string name = "Ann";

// 16-bit units, high byte first.
std::string wide(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out += '\0';
        out += c;
    }
    return out + std::string(2, '\0');
}

int quiet_box(const char*, const char*, uint32_t)
{
    return plat::id_ok;
}

void BM_format_text(benchmark::State& state)
{
    ::setenv("TAVRIN_HEADLESS", "1", 0);
    plat::set_box_answer_hook(quiet_box);
    uint32_t mode = static_cast<uint32_t>(state.range(0));
    code_page.reset();
    if (mode == 1)
        set_code_page(nullptr, 932, 1, "");
    else
        set_code_page(nullptr, 1, mode, "81-9f,e0-fc");
    std::string format = mode == 2 ? wide(format_60) : format_60;
    std::string arg = mode == 2 ? wide(name) : name;

    int32_t money = 1234;
    for (auto _ : state) {
        const char* r = format_text(format.c_str(), arg.c_str(), money, 3);
        benchmark::DoNotOptimize(r);
        ++money;
    }
    state.SetItemsProcessed(state.iterations());
    code_page.reset();
}

BENCHMARK(BM_format_text)->ArgName("mode")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Iterations(1000000);

} // namespace
