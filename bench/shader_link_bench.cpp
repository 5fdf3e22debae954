// Linking every shipped shader program on the gl device under the software
// renderer: each created, drawn once (translation, compile and link) and
// released. Pixel programs come from the demo pack's SHADER folder when it
// has been built, else from the sources; vertex fragments, each linked
// alone, from the sources. Counters: programs, mean and worst ms each.
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "platform/d3d9/gl/ShippedShaders.h"
#include "support/PresentParams.h"
#include "window/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gathers the source programs, from the directory in the environment variable if it is set, then
// lets the pack's .pso files replace all the pixel ones. With 10 vertex and 30 pixel programs from
// the sources, a pack of 25 gives 35; an empty pack leaves all 40.
std::vector<ShippedShader> programs_to_link()
{
    std::string errors;
    const char* env = std::getenv("TAVRIN_SHADER_DATA_DIR");
    std::vector<ShippedShader> all = shipped_shaders(env ? env : TAVRIN_SHADER_DATA_DIR, errors);
    std::vector<ShippedShader> packed;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing: ec is set, the loop does not run
    // and packed stays empty.
    for (fs::recursive_directory_iterator it(fs::path(TAVRIN_PACK_DIR) / "SHADER", ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".pso")
            continue;
        std::ifstream f(it->path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
        // The false marks a pixel program. Tokens are 4 bytes each and a trailing part is dropped,
        // so a 10-byte file gives 2 tokens.
        ShippedShader s{it->path().string(), false, std::vector<uint32_t>(bytes.size() / 4)};
        std::memcpy(s.tokens.data(), bytes.data(), s.tokens.size() * 4);
        packed.push_back(std::move(s));
    }
    if (!packed.empty()) {
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [](const ShippedShader& s) { return !s.vertex; }),
                  all.end());
        all.insert(all.end(), packed.begin(), packed.end());
    }
    return all;
}

// Each pass creates, draws and releases every program on one device; the times add up across
// passes.
void BM_LinkEveryShippedProgram(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    plat::set_window_opengl(true);
    plat::WindowHandle hwnd = plat::create_window("bench", 64, 64, nullptr);
    // Without a window no device is tried, so the single test below covers all three failures and
    // frees only what was made.
    IDirect3D9* d3d = hwnd ? d3d9_create_gl() : nullptr;
    IDirect3DDevice9* dev = nullptr;
    D3DPRESENT_PARAMETERS pp = test_present_params(64, 64, hwnd);
    if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, hwnd,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &dev))) {
        state.SkipWithError("no OpenGL context");
        if (d3d)
            d3d->Release();
        if (hwnd)
            plat::destroy_window(hwnd);
        return;
    }
    const std::vector<ShippedShader> programs = programs_to_link();
    if (programs.empty()) {
        // There is no return here, so the run still reaches the releases at the end.
        state.SkipWithError("no shipped shader programs");
    }
    struct Vertex
    {
        float x, y, z, u, v;
    };
    const Vertex quad[4] = {
        {-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    // The flags have to match Vertex: three floats of position, then one pair of texture
    // coordinates.
    dev->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    dev->SetRenderState(D3DRS_LIGHTING, 0);
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    double worst = 0, total = 0;
    int64_t linked = 0, failed = 0;
    for (auto _ : state) {
        if (programs.empty())
            break;
        for (const ShippedShader& s : programs) {
            const auto start = std::chrono::steady_clock::now();
            IDirect3DVertexShader9* vs = nullptr;
            IDirect3DPixelShader9* ps = nullptr;
            const HRESULT made = s.vertex ? dev->CreateVertexShader(s.tokens.data(), &vs)
                                          : dev->CreatePixelShader(s.tokens.data(), &ps);
            // At most one of the two is set; the fixed-function pipeline fills the other stage,
            // which lets a program link alone.
            dev->SetVertexShader(vs);
            dev->SetPixelShader(ps);
            // The draw is skipped when creation failed, as it would otherwise succeed with no
            // shader bound and count as linked.
            const bool ok = made == D3D_OK && dev->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad,
                                                                   sizeof(Vertex)) == D3D_OK;
            // Unbinding drops the device's own references before the Release calls below.
            dev->SetVertexShader(nullptr);
            dev->SetPixelShader(nullptr);
            if (vs)
                vs->Release();
            if (ps)
                ps->Release();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            worst = std::max(worst, ms);
            total += ms;
            // A failed program still adds to the total and the worst time, so the mean divides by
            // both counts.
            ++(ok ? linked : failed);
        }
    }
    state.counters["programs"] = double(programs.size());
    // Summed over the passes, unlike the program count above: one program failing in all 3 passes
    // shows as 3.
    state.counters["failed"] = double(failed);
    state.counters["ms_each"] = linked + failed ? total / double(linked + failed) : 0;
    state.counters["ms_worst"] = worst;
    // Released in reverse order of creation, with the window last because the device draws to it.
    dev->Release();
    d3d->Release();
    plat::destroy_window(hwnd);
}
BENCHMARK(BM_LinkEveryShippedProgram)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
