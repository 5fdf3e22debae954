// Rows of the item set tables and the standard set that holds them, for
// the item tests: every test writes the rows its fixture needs.
#pragma once

#include "TableBuild.h"

#include <string>
#include <vector>

namespace item_test {

using test_tables::pad;

// "itemityp": name, staff kind.
inline std::string interact_type_row(const std::string& name, const std::string& staff = "")
{
    // 32 + 8 columns make the 40 that write_item_set() gives for this table.
    return pad(name, 32) + pad(staff, 8);
}

// "itemclas": code, display name, maintenance percentage (2 columns),
// requirement digit.
inline std::string class_row(const std::string& code, const std::string& display = "",
                             int maintenance = 0, char requirement = '0')
{
    // The percentage must fit two characters. With three, such as 100, the unsigned 2 - m.size()
    // would wrap to a huge count and the string constructor would throw.
    std::string m = std::to_string(maintenance);
    // 8 + 32 + 2 + 1 = 43 columns; a one-digit percentage gets a blank in front, so 5 is written
    // as " 5".
    return pad(code, 8) + pad(display, 32) + std::string(2 - m.size(), ' ') + m + requirement;
}

// One item type before it is laid out in columns. Codes and names stay plain text here, so a test
// can also write ones that match no row of another table.
struct TypeRow
{
    std::string class_code;
    std::string name;
    std::string display;
    // Three columns wide, so -99 to 999 fits.
    int order = 0;
    char placement = 'C';
    // Columns count from 0: class code, name and display name take 0 to 71, the order 72 to 74 and
    // the placement 75, which puts the flags at 76.
    std::string flags = "   "; // columns 76..78
    char column79 = ' ';
    // Two columns wide, so -9 to 99 fits.
    int number = 0;
    char requirement = '0';
    std::string light_time;
    // The first 30 are written, 8 columns each; further entries are left out of the row.
    std::vector<std::string> rooms;

    // The 355 columns of the row.
    std::string text() const
    {
        // Aligns a number to the right of its n columns. A number wider than n is not cut but
        // moves the columns after it, so the row would no longer be 355 long.
        auto right = [](int v, size_t n) {
            std::string s = std::to_string(v);
            return std::string(n > s.size() ? n - s.size() : 0, ' ') + s;
        };
        // The single characters go in as they are, one column each. This part ends at column 114,
        // after 72 + 3 + 1 + 3 + 1 + 2 + 1 + 32 = 115 columns.
        std::string t = pad(class_code, 8) + pad(name, 32) + pad(display, 32) + right(order, 3) +
                        placement + pad(flags, 3) + column79 + right(number, 2) + requirement +
                        pad(light_time, 32);
        // Missing rooms are written as blanks, so the row length does not depend on how many a
        // test gives: 115 + 30 * 8 = 355.
        for (size_t i = 0; i < 30; ++i)
            t += pad(i < rooms.size() ? rooms[i] : "", 8);
        return t;
    }
};

// Takes the fields most tests need and leaves the others at their defaults; a test changes those
// in the returned row before it goes into an ItemSet.
inline TypeRow type_row(const std::string& class_code, const std::string& name, int order = 0,
                        char placement = 'C')
{
    TypeRow t;
    t.class_code = class_code;
    t.name = name;
    t.order = order;
    t.placement = placement;
    return t;
}

// "itemml": name, six variant digits.
inline std::string model_list_row(const std::string& name, const std::string& digits)
{
    // Fewer than six digits are allowed: "1" sets the first variant and leaves blanks for the
    // rest.
    return pad(name, 32) + pad(digits, 6);
}

// The tests fill this with nested braces by position, so the order of the members must stay as it
// is. The order inside a list matters as well, because rows are numbered from 1 in the order
// written.
struct ItemSet
{
    std::vector<std::string> interact_types;
    std::vector<std::string> classes;
    std::vector<TypeRow> types;
    std::vector<std::string> model_lists;
    // These are finished rows of 32 columns; no row builder here makes them.
    std::vector<std::string> rooms;
};

// Writes the five tables together, including those with no rows, so a build finds the whole set
// whatever a test is about.
inline void write_item_set(const ItemSet& s)
{
    // Types are the one list kept as structs, so they are turned into row texts first.
    std::vector<std::string> types;
    for (const TypeRow& t : s.types)
        types.push_back(t.text());
    // The number beside each table is its row length and has to equal the width its row builder
    // produces. A column added to a builder needs the same change here.
    write_standard_set({{"ITEMITYP", 40, s.interact_types},
                        {"ITEMCLAS", 43, s.classes},
                        {"ITEMTYPE", 355, types},
                        {"ITEMML", 38, s.model_lists},
                        {"ROOM", 32, s.rooms}});
}

// An item definition text with every key of the format once, and every
// block; its sounds name "door_open" and "door_shut".
inline const std::string full_pro =
    "ITEMVERSION 120\r\n"
    "ItemClass CHAIR\r\n"
    "ItemType Chair type\r\n"
    "Code DEMO\\SUB\\CHAIR01\r\n"
    "Model chair01.SMO\r\n"
    "AttachBoneName bip01 R Hand\r\n"
    "Description A chair.\\nTwo lines.\r\n"
    "Remark anything at all\r\n"
    "ModelLevel 3\r\n"
    "ModelName chair01_b.SMO\r\n"
    "AnimName sit\r\n"
    "ModelName chair01_c.SMO\r\n"
    "NoModel\r\n"
    "BlurVertexCtr 2\r\n"
    "BlurTextureName blur01\r\n"
    "V1X 1 V1Y 2 V1Z 3\r\n"
    "V2X 4 V2Y 5 V2Z 6.5\r\n"
    "DisplayName FOLDER\\Oak\\nchair\r\n"
    "Tall 42.5\r\n"
    "CameraZoom 1.5\r\n"
    "Quality 77\r\n"
    "Cost 150\r\n"
    "MonthlyMaintenanceCost 12\r\n"
    "HasEmitter 1\r\n"
    "EmitterAttachBoneName bip01 Head\r\n"
    "EmitterName smoke\r\n"
    "EmitterX 1 EmitterY 2 EmitterZ 3\r\n"
    "EmitterModelRecno 025x9\r\n"
    "EmitterDirection 45\r\n"
    "EmitterLockType -2\r\n"
    "EmitterNamePrefix fire\r\n"
    "EmitterNameSuffix _a\r\n"
    "EmitterX 4 EmitterY 5 EmitterZ 6\r\n"
    "Dir 1.5 EmitterLockType 1\r\n"
    "EmitterName none\r\n"
    "EmitterX 0 EmitterY 0 EmitterZ 0 Dir 0 EmitterLockType 0\r\n"
    "EmitterName NONE\r\n"
    "EmitterX 0 EmitterY 0 EmitterZ 7 Dir 0 EmitterLockType 0\r\n"
    "NeedCollision 1\r\n"
    "CanTransparent 3\r\n"
    "ModifyCamera 1\r\n"
    "HasDye 3\r\n"
    "NoNeedCheckWithWallItem 1\r\n"
    "NoNeedCheckWithCeilingItem 1\r\n"
    "HasAntiPortal 1\r\n"
    "AntiPortalPercentage 60\r\n"
    "EnlargeSceneSector 1\r\n"
    "RandomStartAnimation 1\r\n"
    "ItemUsage AI\r\n"
    "Sound door_shut\r\n"
    "Sound2 DOOR_OPEN\r\n"
    "Sound3 nosuch\r\n"
    "CollisionType Box3d Box3dInfX -1 Box3dInfY -2 Box3dInfZ 0 Box3dSupX 1 Box3dSupY 2 "
    "Box3dSupZ 3\r\n"
    "InteractCount 2\r\n"
    "InteractX1 0 InteractY1 -1 InteractX2 1 InteractY2 -1.5 InteractDir 90 InteractGroup 1 "
    "InteractType SIT InteractScript ChairSit\r\n"
    "InteractX1 2 InteractY1 3 InteractX2 4 InteractY2 5 InteractDir -90 InteractGroup 32 "
    "InteractType STAND InteractScript ChairStand\r\n"
    "PickableItemCount 2\r\n"
    "PickableItemCode CUP01 PickableItemHDir 180 PickableItemX 1 PickableItemY 2\r\n"
    "PickableItemCode None PickableItemX 3 PickableItemY 4\r\n"
    "PickableGroupCount 1\r\n"
    "PickableGroupCode PLATES PickableGroupX 5 PickableGroupY 6 PickableGroupHDir 90\r\n"
    "RestrictAreaCount 2\r\n"
    "RestrictAreaX1 0 RestrictAreaY1 0.5 RestrictAreaX2 1 RestrictAreaY2 1 RestrictAreaType 3\r\n"
    "RestrictAreaX1 2 RestrictAreaY1 2 RestrictAreaX2 3 RestrictAreaY2 4 RestrictAreaType 4\r\n"
    "PhysicalUpdateValueBegin\r\n"
    "BMIUpdateValue 0.5\r\n"
    "Unknown 7\r\n"
    "MaleUpperBodyStrengthUpdateValue 1 MaleMiddleBodyStrengthUpdateValue 2\r\n"
    "MaleLowerBodyStrengthUpdateValue 3 MaleFlexibilityUpdateValue 4\r\n"
    "FemaleUpperBodyStrengthUpdateValue 5 FemaleMiddleBodyStrengthUpdateValue 6\r\n"
    "FemaleLowerBodyStrengthUpdateValue 7 FemaleFlexibilityUpdateValue -1.5\r\n"
    "PhysicalUpdateValueEnd\r\n"
    "TextureMaterialChange SCREEN01\r\n"
    "HasLight 0\r\n"
    "light_type 2 Red 255 Green 128 Blue 0 Alpha 200 HD 90 VD 45\r\n"
    "X 1 Y 2 Z 3 ATT0 0.5 ATT1 0.25 ATT2 0.125 Radius 300\r\n"
    "ModifyEffect LINEAR_ATTENUATION \r\n"
    "HasPath 1\r\n"
    "HasSurroundingPath 1\r\n"
    "HasSelfIllumination -5\r\n"
    "MessageName chair message\r\n"
    "ShadowMapCastingLevel 2\r\n"
    "ShadowMapReceivingLevel 3\r\n"
    "LoadLod 25s\r\n"
    "RoadLaneEnabled 1\r\n"
    "RoadLanePointCount 3\r\n"
    "WALKER P 1 2 3 E\r\n"
    "car P 4 5 6 E\r\n"
    "TRAM P 7 8 9 E\r\n"
    "RoadLaneTrafficLightCount 2\r\n"
    "CAR L 7 8 9 90 E\r\n"
    "BUS L 1 1 1 0 E\r\n"
    "RoadLaneCount 2\r\n"
    "RoadLaneSetAlwaysOn 1\r\n"
    "RoadLaneSetTrafficLightCount 2 ( 1 ) ( 2 )\r\n"
    "RoadLanePointCount 1 ( 1 2 ) 0.5\r\n"
    "LanePoints 2 ( 2 3 ) 0 ( 3 1 ) 2.5\r\n"
    "Style classic\r\n"
    "LightTimeCode NIGHT\r\n"
    "DefaultAction Sit\r\n"
    "NeedUnlock 1\r\n"
    "ExtraGuestRoomItem 1\r\n"
    "Junk\r\n"
    "end\r\n";

} // namespace item_test
