// Records the loading screen's calls for tests ("push 40", "pop",
// "percent 40", "begin 1", "step", "end", "reset", "free_pictures",
// "check_saves") and acts as a loading screen with a range stack: a test
// opens the outer range [lo, hi]; push opens [present percentage, end].
// Installed for its lifetime; on_call runs after each call is recorded.
#pragma once

#include "services/ScreenServices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class RecordingScreenServices final : public ScreenServices
{
public:
    std::vector<std::string> calls;
    std::function<void(const std::string& call)> on_call;
    std::vector<std::pair<int32_t, int32_t>> ranges; // open ranges, innermost last
    int32_t percent = 0;

    RecordingScreenServices() { install_screen_services(this); }
    ~RecordingScreenServices() override { install_screen_services(nullptr); }
    RecordingScreenServices(const RecordingScreenServices&) = delete;
    RecordingScreenServices& operator=(const RecordingScreenServices&) = delete;

    // The outermost range, as the loading screen opens it before a load.
    void open_range(int32_t lo, int32_t hi)
    {
        ranges = {{lo, hi}};
        percent = lo;
    }

    bool loading_get_range(int32_t& lo, int32_t& hi) override
    {
        if (ranges.empty())
            return false;
        lo = ranges.back().first;
        hi = ranges.back().second;
        return true;
    }
    void loading_push_range(int32_t end) override
    {
        record("push " + std::to_string(end));
        if (ranges.size() < 3)
            ranges.emplace_back(percent, end);
    }
    void loading_pop_range() override
    {
        record("pop");
        if (ranges.size() > 1)
            ranges.pop_back();
    }
    void loading_set_percent(int32_t p, int32_t) override
    {
        record("percent " + std::to_string(p));
        percent = p;
    }

    int32_t loading_percent() override { return percent; }
    void loading_begin(int32_t kind) override { record("begin " + std::to_string(kind)); }
    void loading_end() override { record("end"); }
    // As the loading screen steps: two percent more, at most 100.
    void loading_step() override
    {
        record("step");
        percent = percent + 2 > 100 ? 100 : percent + 2;
    }
    void loading_reset() override
    {
        record("reset");
        percent = 0;
    }
    void loading_free_pictures() override { record("free_pictures"); }
    void final_score_check_saves() override { record("check_saves"); }
    void show_firm_list(int32_t menu, int32_t firm) override
    {
        record("firm_list " + std::to_string(menu) + " " + std::to_string(firm));
    }

    void record(std::string call)
    {
        calls.push_back(call);
        if (on_call)
            on_call(call);
    }

    // The percentages set, in order.
    std::vector<int32_t> percents() const
    {
        std::vector<int32_t> out;
        for (const std::string& c : calls)
            if (c.rfind("percent ", 0) == 0)
                out.push_back(std::stoi(c.substr(8)));
        return out;
    }
};

// Names the loading screen's begin and end to a test and passes every call
// on to the screens installed before it, which stay in charge: a
// play-through sees the moments a load starts and ends in the real
// program. Installed for its lifetime.
class PassingScreenServices final : public ScreenServices
{
public:
    // Called before the call is passed on: "begin 2", "end".
    std::function<void(const std::string& call)> on_call;

    PassingScreenServices() : inner_(screen_services()) { install_screen_services(this); }
    ~PassingScreenServices() override { install_screen_services(&inner_); }
    PassingScreenServices(const PassingScreenServices&) = delete;
    PassingScreenServices& operator=(const PassingScreenServices&) = delete;

    bool loading_get_range(int32_t& lo, int32_t& hi) override
    {
        return inner_.loading_get_range(lo, hi);
    }
    void loading_push_range(int32_t end) override { inner_.loading_push_range(end); }
    void loading_pop_range() override { inner_.loading_pop_range(); }
    void loading_set_percent(int32_t p, int32_t flag) override
    {
        inner_.loading_set_percent(p, flag);
    }
    int32_t loading_percent() override { return inner_.loading_percent(); }
    void loading_begin(int32_t kind) override
    {
        tell("begin " + std::to_string(kind));
        inner_.loading_begin(kind);
    }
    void loading_end() override
    {
        tell("end");
        inner_.loading_end();
    }
    void loading_step() override { inner_.loading_step(); }
    void loading_reset() override { inner_.loading_reset(); }
    void loading_free_pictures() override { inner_.loading_free_pictures(); }
    void final_score_check_saves() override { inner_.final_score_check_saves(); }
    void show_firm_list(int32_t menu, int32_t firm) override { inner_.show_firm_list(menu, firm); }

private:
    void tell(const std::string& call)
    {
        if (on_call)
            on_call(call);
    }
    ScreenServices& inner_;
};
