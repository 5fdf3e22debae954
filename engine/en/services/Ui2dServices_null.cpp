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
