// A UV-animation file: read as a loose file, indexed, found by its model
// and textures, and every channel of every entry evaluated at a few times.
#include "FuzzSupport.h"

#include "enfx/EffectServicesFx.h"
#include "enfx/TexTranRes.h"

// Fills the global table from the input, builds its indexes, then goes through it twice: by
// record, evaluating each curve, and by entry, repeating lookups with the entry's own names and
// sampling its matrices. The indexes are built before the first lookup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        tex_tran_res.free();
        tex_tran_res.add_file(reinterpret_cast<const char*>(data), static_cast<int32_t>(size),
                              "fuzz.tti");
        tex_tran_res.build_indexes();
        EffectServicesFx fx;
        // Records and entries are numbered from 1, so both loops include the count; an empty table
        // skips them.
        for (int32_t r = 1; r <= tex_tran_res.record_count(); ++r) {
            const TtiRecord* rec = tex_tran_res.record(r);
            fx.textran_find_record(rec->model);
            for (const auto& c : rec->curves)
                c->evaluate(123);
        }
        for (int32_t e = 1; e <= tex_tran_res.entry_count(); ++e) {
            const UvAnim* a = tex_tran_res.entry(e);
            tex_tran_res.find(a->model, 0, a->texture);
            tex_tran_res.find(a->model, 0, nullptr);
            fx.textran_find_animation(1, 0, a->texture);
            fx.textran_find_animation(1, 1, a->texture);
            for (int row = 0; row < fx.uv_animation_row_count(e); ++row) {
                int material = 0, stage = 0;
                const TexTran* anim = nullptr;
                // Material, stage and anim are filled by reference. Since anim starts null and is
                // dereferenced next, every row below the count has to supply an animation.
                fx.uv_animation_row(e, row, material, stage, anim);
                for (uint32_t t : {0u, 1u, 5000u, 4294967295u})
                    anim->matrix_at(t);
            }
        }
        tex_tran_res.free();
    });
    return 0;
}
