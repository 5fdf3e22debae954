/*
 * Holds the pointer behind ui2d_services(); it starts at a static null object and goes back to it
 * on nullptr, so there is an object to refer to from the start.
 */
#include "en/services/Ui2dServices_null.h"

#include "d3dx9/D3DX9Math.h"

namespace {

D3DMATRIX identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

NullUi2dServices null_ui2d_services;
Ui2dServices* installed = &null_ui2d_services;

} // namespace

D3DMATRIX NullUi2dServices::view2d_projection_matrix()
{
    return identity();
}

D3DMATRIX NullUi2dServices::view2d_view_matrix()
{
    return identity();
}

Ui2dServices& ui2d_services()
{
    return *installed;
}

void install_ui2d_services(Ui2dServices* s)
{
    installed = s ? s : &null_ui2d_services;
}
