/*
 * Connects the engine's vector-math calls to functions looked up by name in a separately loaded
 * library. The inline wrappers and the SkinVertex methods reach the shared table r3u through
 * r3u_functions, which on an empty table goes by way of r3u_require and r3u_load to r3u_bind. The
 * table is filled whole or left all null, so that accessor can judge it by one pointer,
 * skin_deform. After r3u_unload the next such call loads the library again.
 */
#include "r3u/R3u.h"

#include <cstdio>
#include <cstdlib>

R3uFunctions r3u = {};

namespace {

// Set only once r3u_load has bound the table, so a failed attempt leaves it null and a later call
// tries again.
plat::ModuleHandle active_module = nullptr;

template <class F> bool resolve(plat::ModuleHandle module, const char* name, F* out)
{
    *out = reinterpret_cast<F>(plat::module_proc(module, name));
    return *out != nullptr;
}

} // namespace

bool r3u_bind(plat::ModuleHandle module, R3uFunctions* out)
{
    R3uFunctions f = {};
    // The && chain stops at the first missing name. The pointers gather in the local f, so out
    // never shows a half-filled table.
    bool ok = resolve(module, "vertexf_check_cpu", &f.vertexf_check_cpu) &&
              resolve(module, "length", &f.length) && resolve(module, "length_sq", &f.length_sq) &&
              resolve(module, "dot_product", &f.dot_product) &&
              resolve(module, "cross_product", &f.cross_product) &&
              resolve(module, "vector_normalize", &f.vector_normalize) &&
              resolve(module, "point_transform", &f.point_transform) &&
              resolve(module, "point_transform_in_place", &f.point_transform_in_place) &&
              resolve(module, "vector_transform", &f.vector_transform) &&
              resolve(module, "vector_transform_in_place", &f.vector_transform_in_place) &&
              resolve(module, "matrix_inverse", &f.matrix_inverse) &&
              resolve(module, "matrix_multiply", &f.matrix_multiply) &&
              resolve(module, "matrix_multiply_in_place", &f.matrix_multiply_in_place) &&
              resolve(module, "matrix_multiply_translation", &f.matrix_multiply_translation) &&
              resolve(module, "matrix_transpose", &f.matrix_transpose) &&
              resolve(module, "skin_vertex_init", &f.skin_vertex_init) &&
              resolve(module, "skin_vertex_add_bone", &f.skin_vertex_add_bone) &&
              resolve(module, "skin_vertex_normalize", &f.skin_vertex_normalize) &&
              resolve(module, "skin_vertex_deinit", &f.skin_vertex_deinit) &&
              resolve(module, "skin_deform", &f.skin_deform);
    *out = ok ? f : R3uFunctions{};
    return ok;
}

bool r3u_load()
{
    if (active_module)
        return true;
    plat::ModuleHandle module = plat::load_module(r3u_active_name);
    if (!module)
        return false;
    if (!r3u_bind(module, &r3u)) {
        plat::free_module(module);
        return false;
    }
    active_module = module;
    return true;
}

void r3u_unload()
{
    // The pointers are cleared before the library is freed, so none is left in the table pointing
    // into unloaded code.
    r3u = R3uFunctions{};
    if (active_module)
        plat::free_module(active_module);
    active_module = nullptr;
}

void r3u_require()
{
    if (r3u_load())
        return;
    std::fprintf(stderr, "Tavrin: the vector-math library %s (%s) cannot be loaded.\n",
                 r3u_active_name, plat::module_file_path(r3u_active_name).c_str());
    // The caller is about to use a pointer from the table, so returning here would lead to a call
    // through null.
    std::exit(-2);
}

void SkinVertex::init()
{
    r3u_functions().skin_vertex_init(this);
}

int32_t SkinVertex::add_bone(int32_t bone, const D3DVECTOR* position, const D3DVECTOR* normal,
                             float weight)
{
    return r3u_functions().skin_vertex_add_bone(this, bone, position, normal, weight);
}

void SkinVertex::normalize()
{
    r3u_functions().skin_vertex_normalize(this);
}

void SkinVertex::deinit()
{
    r3u_functions().skin_vertex_deinit(this);
}
