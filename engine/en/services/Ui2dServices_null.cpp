#include "en/services/Ui2dServices.h"

#include "d3dx9/D3DX9Math.h"

namespace {

D3DMATRIX identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

class NullUi2dServices final : public Ui2dServices
{
public:
    void view_start() override {}
    void view_stop() override {}
    void view_prepare() override {}
    int32_t view_width() override { return 0; }
    int32_t view_height() override { return 0; }
    void draw_quad(int32_t, int32_t, int32_t, int32_t, uint32_t) override {}
    void draw_texture(void*, int32_t, int32_t, int32_t, int32_t) override {}
    void fonts_init_all(const char*, const char*, int, int, int) override {}
    void fonts_free_all() override {}
    void help_load(const char*) override {}
    void help_free() override {}
    void layer_reset() override {}
    bool dialog_query_root() override { return false; }
    void dialog_process() override {}
    int dialog_res_sets_load() override { return 1; }
    void dialog_res_sets_free() override {}
    int dialog_load_descs() override { return 1; }
    void dialog_clear() override {}
    D3DMATRIX view2d_projection_matrix() override { return identity(); }
    D3DMATRIX view2d_view_matrix() override { return identity(); }
};

NullUi2dServices null_ui2d_services;
Ui2dServices* installed = &null_ui2d_services;

} // namespace

Ui2dServices& ui2d_services()
{
    return *installed;
}

void install_ui2d_services(Ui2dServices* s)
{
    installed = s ? s : &null_ui2d_services;
}
