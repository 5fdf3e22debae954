// The members of a user data pack as our own archive writer lays them out:
// item and item-set texts, a model-texture text, texture and "SET_T" rows,
// firm and floor bitmaps. For the pack tests and the fuzz seeds.
#pragma once

#include "FirmBitmapBytes.h"
#include "TestTables.h"

#include "items/ItemDef.h"

#include "ilib/ArchiveBytes.h"

#include <string>
#include <vector>

namespace user_pack {

using test_tables::pad;

inline std::string pro(const std::string& code, int number = ItemDef::user_item_number)
{
    return "ITEMVERSION " + std::to_string(number) +
           "\r\nItemClass CHAIR\r\nItemType Chair type\r\nCode " + code +
           "\r\nModel m.SMO\r\nAttachBoneName none\r\nRemark x\r\nCost 120\r\nEND\r\n";
}

inline std::string set_text(const std::string& code, const std::string& member)
{
    return "ITEMSETVERSION 1\r\nItemSetClass CHAIR\r\nItemSetType Chair type\r\nCode " + code +
           "\r\nName Pair\r\nWidth 2\r\nHeight 1\r\nItemCount 1\r\nItemCode " + member +
           " ItemLocX1 0 ItemLocY1 0 ItemLocZ1 0 ItemDir 0\r\nEND\r\n";
}

inline const std::string guest = "MODELTEXTUREVERSION 1\r\nCode GUEST_M.SMO\r\nMaterialCount 1\r\n"
                                 "MaterialIndex 2 TextureCount 1 shirt_a\r\n";

inline std::string texture_row(const std::string& code)
{
    return pad(pad(code, 32) + pad("Label", 32) + pad("floor", 8) + pad("64", 4) + pad("64", 4) +
                   pad("100", 4) + pad("common", 8) + pad("ANY", 8),
               332);
}

inline std::string set_t_row(const std::string& floor)
{
    return pad(pad("", 32) + pad("", 32) + pad(floor, 32) + pad("Set", 32) + pad("common", 8) +
                   pad("ANY", 8),
               376);
}

inline std::string texture_db(const std::vector<std::string>& rows)
{
    return archive_bytes::db({{"ROW", 'C', 332, 0}}, rows);
}

inline std::string set_t_db(const std::vector<std::string>& rows)
{
    return archive_bytes::db({{"ROW", 'C', 376, 0}}, rows);
}

// A pack with one member of every kind the game reads.
inline archive_bytes::Entries full_pack(const std::string& tag)
{
    return {{"SET.PRO", set_text("USERSET" + tag, "USERCHAIR" + tag)},
            {"CHAIR.PRO", pro("USERCHAIR" + tag)},
            {"MT.PRO", "MODELTEXTUREVERSION 1 Code GUEST_M.SMO MaterialCount 1 "
                       "MaterialIndex 2 TextureCount 1 shirt_" +
                           tag},
            {"UM.PRO",
             "UNITMODELVERSION 1 Code GUESTS ModelCount 2 m_" + tag + ".SMO f_" + tag + ".SMO"},
            {"TEXTURE.DBF", texture_db({texture_row("USERFLR" + tag)})},
            {"SET_T.DBF", set_t_db({set_t_row("USERFLR" + tag)})},
            {"MAP" + tag + ".FIR", firm_bitmap_bytes({"##", "#."})},
            {"F" + tag + ".FLR", "floor"},
            {"OTHER.TXT", "ignored"}};
}

// The install the packs are added to, file by file: the standard set with
// the item, texture and firm type rows, and the archives of one shipped
// item, model texture, firm bitmap and floor bitmap.
inline std::vector<std::pair<std::string, std::string>> install_files()
{
    auto db = [](int width, const std::vector<std::string>& rows) {
        return archive_bytes::db({{"ROW", 'C', width, 0}}, rows);
    };
    const std::string chair_class = pad("CHAIR", 8) + pad("", 32) + " 0" + "0";
    std::string chair_type =
        pad("CHAIR", 8) + pad("Chair type", 32) + pad("", 32) + "  0C" + "   " + " " + " 0" + "0";
    chair_type = pad(chair_type, 355);
    const archive_bytes::Entries set = {
        {"HEADER",
         archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {pad("STD", 68)})},
        {"ITEMITYP", db(40, {})},
        {"ITEMCLAS", db(43, {chair_class})},
        {"ITEMTYPE", db(355, {chair_type})},
        {"ITEMML", db(38, {})},
        {"ROOM", db(32, {})},
        {"FIRMTYPE", db(106, {})},
        {"TEXTURE", db(332, {texture_row("FLR_PLAIN")})},
        {"SET_T", db(376, {set_t_row("FLR_PLAIN")})}};
    return {{"RESOURCE/STD.SET", archive_bytes::resx(set)},
            {"ITEM/item.res", archive_bytes::reslx({{"A.PRO", pro("ARMCHAIR", 1)}})},
            {"UNIT/modeltexture.res", archive_bytes::reslx({{"T.TXT", guest}})},
            {"UNIT/unitmodel.res",
             archive_bytes::reslx(
                 {{"U.TXT", "UNITMODELVERSION 1 Code GUESTS ModelCount 1 guest.AM1"}})},
            {"FIRM/firm.res", archive_bytes::reslx({})},
            {"FIRM/firmbitmap.res", archive_bytes::reslx({{"SHIP.FIR", firm_bitmap_bytes({"#"})}})},
            {"FLOOR/floor.res", archive_bytes::reslx({})},
            {"FLOOR/floorbitmap.res", archive_bytes::reslx({{"BASE.FLR", "x"}})}};
}

} // namespace user_pack
