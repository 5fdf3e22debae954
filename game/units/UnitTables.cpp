#include "units/UnitTables.h"

#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

MTypeRes m_type_res;
UnitModelRes unit_model_res;
UnitModelSetRes unit_model_set_res;
UnitClothesRes unit_clothes_res;
BehaviourStatementRes behaviour_statement_res;
UnitRes unit_res;
SqlUnitRes sql_unit_res;

void UnitModelSetRes::unload()
{
    RecordTable::unload();
    user_models.clear();
}

void UnitModelSetRes::add_user_models(Filetxt& text)
{
    expect(text, "UNITMODELVERSION");
    read_int_plain(text);
    expect(text, "Code");
    char code[name_size + 1];
    read_string(text, code, name_size);
    expect(text, "ModelCount");
    const int32_t n = read_int_plain(text);
    if (n < 0 || n > 32767)
        report("%d is not in range between 0 and %d.", n, 32767);
    // Read whole before any is kept: a refused text adds nothing.
    std::vector<UserModel> added;
    char model[max_model_name + 1];
    for (int32_t i = 0; i < n; ++i) {
        read_string(text, model, max_model_name);
        added.push_back({code, model});
    }
    user_models.insert(user_models.end(), added.begin(), added.end());
}

void UnitClothesRes::open()
{
    if (loaded)
        return;
    open_sub(unit_clothes_type);
}

void UnitClothesRes::unload()
{
    drop_sub(unit_clothes_type);
    ObjectResText::unload();
}

UnitClothesRes::~UnitClothesRes()
{
    UnitClothesRes::unload();
}

void UnitRes::open()
{
    if (loaded)
        return;
    open_sub(unit_class);
    open_sub(unit_type);
}

void UnitRes::unload()
{
    drop_sub(unit_type);
    drop_sub(unit_class);
    ObjectResText::unload();
}

UnitRes::~UnitRes()
{
    UnitRes::unload();
}

// The animation rows come with the units' rows, on no level of their own.
void SqlUnitRes::open()
{
    if (loaded || unit_anim)
        return;
    unit_anim = new UnitAnimRes;
    unit_anim->open();
}

void SqlUnitRes::unload()
{
    if (unit_anim) {
        unit_anim->unload();
        delete unit_anim;
        unit_anim = nullptr;
    }
    ObjectResSql::unload();
}

SqlUnitRes::~SqlUnitRes()
{
    SqlUnitRes::unload();
}

void MTypeRes::parse_row(const char* row, MTypeRecord& r)
{
    Misc::field_copy(r.head.name, row, 32);
    r.type = row[32];
}
