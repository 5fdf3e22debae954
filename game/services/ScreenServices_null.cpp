/*
 * Routes loading-screen and final-score calls through one replaceable pointer, which starts at an
 * object that ignores requests and answers false or 0.
 */
#include "services/ScreenServices.h"

namespace {

class NullScreenServices final : public ScreenServices
{
public:
    // Neither bound is written, so lo and hi mean nothing after false.
    bool loading_get_range(int32_t&, int32_t&) override { return false; }
    void loading_push_range(int32_t) override {}
    void loading_pop_range() override {}
    void loading_set_percent(int32_t, int32_t) override {}
    int32_t loading_percent() override { return 0; }
    void loading_begin(int32_t) override {}
    void loading_end() override {}
    void loading_step() override {}
    void loading_reset() override {}
    void loading_free_pictures() override {}
    void final_score_check_saves() override {}
    void show_firm_list(int32_t, int32_t) override {}
};

NullScreenServices null_services;
ScreenServices* installed = &null_services;

} // namespace

ScreenServices& screen_services()
{
    return *installed;
}

// The caller keeps ownership, and the object must outlive its installation.
void install_screen_services(ScreenServices* services)
{
    installed = services ? services : &null_services;
}
