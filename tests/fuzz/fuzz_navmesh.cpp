// A navigation-mesh member: loaded, its heights, normals and regions asked
// for, and saved back.
#include "FuzzSupport.h"

#include "enpath/NavMesh.h"
#include "ilib/Filemem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        NavMesh mesh;
        Filemem in;
        in.attach_memory(data, static_cast<int32_t>(size), 0, 0);
        if (!mesh.load(in))
            return;
        for (int32_t i = 1; i <= mesh.triangle_count(); ++i) {
            const NavTriangle* t = mesh.triangle(i);
            const NavPoint* c = t->corner(1);
            mesh.height_at(i, static_cast<float>(c->x), static_cast<float>(c->y));
            D3DVECTOR n;
            mesh.normal_at(t, n, c->x, c->y);
        }
        mesh.label_regions();
    });
    return 0;
}
