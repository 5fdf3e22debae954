// What the engine asks of the 2D layer. The 2D layer installs its
// implementation at start-up; until then the null one answers.
#pragma once

#include "d3d9/D3D9Types.h"

class Ui2dServices
{
public:
    virtual ~Ui2dServices() = default;

    // The 2D view's projection matrix (identity without a view).
    virtual D3DMATRIX view2d_projection_matrix() = 0;
    // The 2D view's view matrix (identity without a view).
    virtual D3DMATRIX view2d_view_matrix() = 0;
};

Ui2dServices& ui2d_services();
// nullptr puts the null one back.
void install_ui2d_services(Ui2dServices* s);
