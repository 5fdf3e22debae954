// Writes the first inputs of the fuzz targets with our own writers, one
// folder per target below the given folder:
//   fuzz_seeds OUT           the saved forms the engine writes
//   fuzz_seeds join OUT A..  files laid one after the other as fuzz::split cuts them
//   fuzz_seeds tables OUT PACK  every definition table's source and cache
// The archives, sets, text resources and cursor files come from pakkor and
// mkpack (tools/fuzz.sh).
#include "FuzzEveryTable.h"
#include "activities/ActivityRecord.h"
#include "units/UnitAction.h"

#include "d3dx9/D3DX9Shader.h"
#include "en/GameClock.h"
#include "en/GameConfig.h"
#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "en2d/SpriteTableBytes.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/VideoConfig.h"
#include "firms/AdCampaign.h"
#include "firms/Customer.h"
#include "firms/CustomerList.h"
#include "firms/FirmExchange.h"
#include "firms/FirmFile.h"
#include "firms/FirmKinds.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "firms/Service.h"
#include "firms/Staff.h"
#include "firms/TimedRecord.h"
#include "floors/Floor.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "flow/AwardList.h"
#include "flow/EconomyIndex.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/Message.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "flow/Profile.h"
#include "fuzz/FuzzFirmFile.h"
#include "fuzz/FuzzLayoutFile.h"
#include "fuzz/FuzzRooms.h"
#include "game/FirmBitmapBytes.h"
#include "game/GroundFiles.h"
#include "game/ItemTestData.h"
#include "game/TestTables.h"
#include "game/UserPackBytes.h"
#include "grounds/Land.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "grounds/RoadIntersect.h"
#include "grounds/Town.h"
#include "ilib/CommFrame.h"
#include "ilib/Dynarr.h"
#include "ilib/Dynarrb.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Gameset.h"
#include "ilib/Rle.h"
#include "ilib/SendQueue.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDecor.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "platform/media/MediaFiles.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/LayoutFile.h"
#include "rooms/RoomTables.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"
#include "savegame/HallOfFame.h"
#include "support/Bytes.h"
#include "support/FloorBitmapBytes.h"
#include "support/ImageFiles.h"
#include "support/NullSys3D.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/TestUnits.h"
#include "tables/FirmDefTables.h"
#include "tables/ObjectResKinds.h"
#include "tables/TextureRes.h"
#include "tables/UnitModelTables.h"
#include "units/OrderQueue.h"
#include "units/UnitClass24.h"
#include "units/UnitGuest.h"
#include "world/CamMan.h"
#include "world/PlaneCache.h"
#include "world/SectorGrid.h"
#include "world/TerrainPlane.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string g_out;

void write(const std::string& target, const std::string& name, const std::string& bytes)
{
    fs::create_directories(g_out + "/" + target);
    std::ofstream(g_out + "/" + target + "/" + name, std::ios::binary) << bytes;
}

std::string path_in(const std::string& target, const std::string& name)
{
    fs::create_directories(g_out + "/" + target);
    return g_out + "/" + target + "/" + name;
}

// The bytes of a file the engine names with backslashes.
// The whole of a file.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What an object's save writes, through a scratch file under the output
// folder opened with create's last flag as given.
template <class T> std::string saved_image(T& object, int flag = 1)
{
    const std::string path = g_out + "/image.tmp";
    {
        File out;
        out.create(path.c_str(), 0, flag);
        object.save(out);
    }
    std::string bytes = file_bytes(path);
    fs::remove(path);
    return bytes;
}

std::string engine_file(const char* path)
{
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return file_bytes(p);
}

std::string le32(uint32_t v)
{
    std::string s(4, 0);
    std::memcpy(s.data(), &v, 4);
    return s;
}

void saved_arrays()
{
    struct Item
    {
        int32_t id;
        char name[12];
    };
    Dynarr a(sizeof(Item), 4);
    for (int i = 1; i <= 5; ++i) {
        Item it{i, {}};
        std::snprintf(it.name, sizeof it.name, "item%d", i);
        a.add(&it);
    }
    Dynarrb b(sizeof(Item), 4, 0);
    for (int i = 1; i <= 4; ++i)
        b.add(nullptr);
    b.remove(2);
    const std::string pa = path_in("fuzz_dynarr", "dynarr.dat");
    const std::string pb = path_in("fuzz_dynarr", "dynarrb.dat");
    {
        File f;
        f.create(pa.c_str(), 0, 0);
        a.save(f);
    }
    File f;
    f.create(pb.c_str(), 0, 0);
    b.save(f);
}

// Save headers as the save list lists them: a plain one and one of a
// campaign chapter with user-data codes.
void file_rows()
{
    for (int n = 0; n < 2; ++n) {
        GameFile e;
        e.set_name(n ? "chapter %1s" : "evening");
        e.save_time = 125911584000000000ull + uint64_t(n) * 600000000ull;
        e.scenario = n ? 0 : 12;
        e.campaign_chapter = n ? 3 : 0;
        e.game_day = 2454833 + n;
        e.rating = n ? -2.5f : 57.9f;
        if (n) {
            e.item_code_count = 2;
            e.item_codes.reset(new char[2 * GameFile::item_code_size]());
            std::snprintf(&e.item_codes[0], GameFile::item_code_size, "%s", "USER\\A");
            std::snprintf(&e.item_codes[GameFile::item_code_size], GameFile::item_code_size, "%s",
                          "USER\\B");
        }
        const std::string p = path_in("fuzz_file_rows", n ? "chapter.sav" : "plain.sav");
        File f;
        f.create(p.c_str(), 0, 1);
        e.write_header(f);
    }
    // A layout file of one guest-room layout and one of two layouts, as the
    // layout library writes them.
    const char* rule = "-------------------------------------------------------------------\n";
    for (int n = 1; n <= 2; ++n) {
        std::string t = std::string("Version 1\n") + rule + "Layout Number = " + std::to_string(n) +
                        "\nLayout = KIND1\nName = Lobby\n" +
                        "Description = quiet %1s\nLayout Type = " + (n == 1 ? "1" : "0") +
                        "\nLayout Firm Style = 2\n" + rule + "\n";
        for (int i = 0; i < n; ++i)
            t += "----------------------------- Layout ------------------------------ \n"
                 "Layout = KIND1\nLayout Name = Lobby\nLayout Width = 6\nLayout Height = 5\n"
                 "Layout Rate = 80\nFloor Texture = default\nCeiling Texture = default\n"
                 "Wall Texture = default\n\n------------------------\nLayout Area Number = 0 \n"
                 "------------------------\n\n\n-----------------------\nSet Number = 0 \n"
                 "-----------------------\n\n\n------------------------\nItem Number = 0 \n"
                 "------------------------\n\n\n------------------------\nPool Recno = 0 \n"
                 "------------------------\n\n\n";
        write("fuzz_file_rows", n == 1 ? "one.lay" : "two.lay", t);
    }
}

void settings()
{
    // The user folder is where the writers put their files.
    const std::string user = g_out + "/user";
    fs::create_directories(user);
    ::setenv("TAVRIN_USER_DIR", user.c_str(), 1);
    make_user_folder(nullptr);
    const std::string saved = user + "/My Games/Tavrin";
    GameSettings s;
    s.reset();
    s.set_defaults();
    s.set_name("Tavrin Group", "TAV");
    s.save_file("CONFIG.DAT");
    GameConfig c;
    c.reset();
    c.set_defaults();
    c.save_file("ENGINE.DAT");
    VideoConfig v;
    v.save_file("VCONFIG.DAT");
    fs::create_directories(g_out + "/fuzz_settings");
    fs::create_directories(g_out + "/fuzz_videoconfig");
    fs::copy_file(saved + "/CONFIG.DAT", g_out + "/fuzz_settings/config.dat");
    fs::copy_file(saved + "/ENGINE.DAT", g_out + "/fuzz_settings/engine.dat");
    fs::copy_file(saved + "/VCONFIG.DAT", g_out + "/fuzz_videoconfig/vconfig.dat");
    // The options over the defaults and each preset, with a few steps on
    // every tab (tabs, box rows, sliders, choices, surfaces, Autodetect).
    const std::string steps = {0, 0, 0,   1, 0, 3, 1, 4, 1,  2, 0,  char(200), 2, 3,  char(250),
                               3, 1, 0,   0, 1, 0, 2, 5, 10, 0, 2,  0,         1, 12, 2,
                               2, 7, 100, 0, 3, 0, 4, 1, 1,  1, 13, 3,         6, 1,  0};
    const std::string video = engine_file((saved + "/VCONFIG.DAT").c_str());
    for (int preset = -1; preset <= 3; ++preset) {
        GameSettings o;
        o.reset();
        o.set_defaults();
        if (preset >= 0)
            o.apply_preset(preset, nullptr);
        o.save_file("CONFIG.DAT");
        const std::string config = engine_file((saved + "/CONFIG.DAT").c_str());
        write("fuzz_options", preset < 0 ? "defaults" : "preset" + std::to_string(preset),
              le32(uint32_t(config.size())) + config + le32(uint32_t(video.size())) + video +
                  steps);
    }
    fs::remove_all(user);

    game_clock.init(2003, 5, 14, 600.0f, 0, 360.0f, 1440.0f);
    const std::string p = path_in("fuzz_gameclock", "clock.sav");
    File f;
    f.create(p.c_str(), 0, 0);
    game_clock.save(f);

    // An item with every block, and a plain one.
    Item item;
    item.def_number = 3;
    item.dye = std::make_unique<ItemDyeRecord>(ItemDyeRecord{2, 10, 20, 30});
    item.pickable_count = 2;
    item.pickables = std::make_unique<PickableEntry[]>(2);
    item.pick_group_count = 2;
    item.pick_groups = std::make_unique<PickGroupEntry[]>(2);
    item.pick_groups[0].slot_count = 3;
    item.pick_groups[0].slots = std::make_unique<PickableEntry[]>(3);
    item.pick_groups[1].slot_count = 1;
    item.anim_name = std::make_unique<char[]>(Item::anim_name_size);
    std::strcpy(item.anim_name.get(), "default");
    for (const char* name : {"full.sav", "plain.sav"}) {
        File out;
        out.create(path_in("fuzz_item_record", name).c_str(), 0, 1);
        item.save(out);
        item.deinit();
    }

    // The classes with blocks of their own, behind the byte that picks them.
    ItemClass1 counter;
    counter.staff_count = 1;
    counter.staff[0] = {4, 1};
    counter.waiting_count = 2;
    counter.waiting[0] = {7, 1};
    counter.waiting[1] = {8, 0};
    ItemClass2 seat;
    seat.taken = 1;
    ItemClass7 flags;
    flags.flag1 = 1;
    ItemClass15 device;
    device.state = 1;
    ItemClass25 lamp;
    ItemClass84 paid;
    paid.price_value = 50;
    paid.usage.init(3);
    ItemDiningTableB dining;
    dining.laid = 1;
    dining.seat_order[0] = 2;
    dining.seat_order[1] = 1;
    dining.set_entry(1, 5);
    ItemRestaurantTable restaurant;
    restaurant.needs_clearing = 1;
    restaurant.glasses = 1;
    restaurant.set_seat(2, 3);
    ItemLight light_item;
    light_item.set_brightness(0.5f);
    light_item.set_radius(200.0f);
    light_item.set_attenuation1(0.02f);
    light_item.set_attenuation2(0.000001f);
    light_item.vertical_offset = 4.0f;
    ItemPainting painting;
    painting.texture_number = 3;
    painting.vertical_offset = -6.0f;
    ItemClass116 tile;
    tile.tile_number = 4;
    ItemClass31 controller;
    controller.mode = ItemClass31::mode_click;
    controller.linked_screen = 2;
    ItemOutdoorFacility pool_tile;
    pool_tile.place_mask = 0x80000001u;
    pool_tile.tile_number = 7;
    ItemClass28 claimable;
    claimable.bound_unit = 5;
    ItemClass33 linked;
    linked.value = 9;
    linked.linked_item = 2;
    const std::pair<uint8_t, Item*> classes[] = {
        {0, &counter}, {1, &seat},        {2, &flags},       {3, &device},      {4, &lamp},
        {8, &paid},    {9, &dining},      {11, &restaurant}, {12, &light_item}, {36, &painting},
        {37, &tile},   {38, &controller}, {39, &pool_tile},  {40, &claimable},  {41, &linked}};
    for (const auto& [pick, it] : classes)
        write("fuzz_item_class_block", "class" + std::to_string(pick) + ".sav",
              std::string(1, char(pick)) + saved_image(*it));
}

void run_lengths()
{
    const std::string plain = "aaaaaaaabcd\x1b\x1b\x1b" + std::string(300, 'z') + pattern(40);
    for (uint8_t escape : {uint8_t(0x1b), uint8_t(0)}) {
        std::string coded(size_t(Rle::encoded_size(plain.data(), int32_t(plain.size()), escape)),
                          '\0');
        Rle::encode(plain.data(), int32_t(plain.size()), coded.data(), escape);
        write("fuzz_rle", "escape" + std::to_string(escape), std::string(1, char(escape)) + coded);
    }
}

void frames()
{
    for (int mode : {frame_mode_plain, frame_mode_packed}) {
        CommFrame frame;
        frame.init(mode);
        SendQueue queue;
        queue.clear();
        std::string stream;
        for (const std::string& m : {std::string("HELLO"), std::string(400, 'x') + pattern(100),
                                     pattern(1500, 3), std::string(1, '\0')}) {
            frame.encode(queue, reinterpret_cast<const uint8_t*>(m.data()), uint32_t(m.size()));
            uint32_t n = 0;
            const uint8_t* p = queue.head(&n);
            stream.append(reinterpret_cast<const char*>(p), n);
            queue.pop();
        }
        queue.free();
        frame.free();
        const char whole = char(mode == frame_mode_packed ? 1 : 0);
        write("fuzz_commframe", "mode" + std::to_string(mode), std::string(1, whole) + stream);
        write("fuzz_commframe", "mode" + std::to_string(mode) + "_pieces",
              std::string(1, char(whole | (7 << 1))) + stream);
    }
}

void planes()
{
    // Writing makes the plane's device buffers first.
    NullSys3D device;
    Plane p(1, 0);
    p.init(4, 2, 2, 1);
    p.set_triangle(0, 0, 0, 1, 2);
    p.set_triangle(1, 1, 1, 2, 3);
    const std::string path = path_in("fuzz_plane", "v50.pln");
    {
        File f;
        f.create(path.c_str(), 0, 0);
        p.write_v50(f);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string v50((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The world-sector layout, with and without strips.
    const std::string sector = path_in("fuzz_plane_sector", "plain.pln");
    {
        File f;
        f.create(sector.c_str(), 0, 0);
        p.write(f);
    }
    p.reserve_strip(0, 1);
    p.strip_indices[0] = 0;
    p.strip_indices[1] = 1;
    p.strip_indices[2] = 2;
    p.set_use_strips(true);
    const std::string stripped = path_in("fuzz_plane_sector", "strips.pln");
    {
        File f;
        f.create(stripped.c_str(), 0, 0);
        p.write(f);
    }
    // Skinned data begins with its version and frame count; the rest here is
    // the static body, enough for the fuzzer to find its way from.
    for (uint32_t version : {0u, 50u, 500u, 501u})
        write("fuzz_plane_skinned", "v" + std::to_string(version),
              le32(version) + le32(1) + v50.substr(4));
}

void images()
{
    using namespace image_files;
    write("fuzz_image", "rgba.tga", tga(4, 3));
    write("fuzz_image", "rgb.tga", tga(3, 2, 24));
    write("fuzz_image", "dxt1.dds", dds_dxt1(8, 4));
    write("fuzz_image", "a8r8g8b8.dds",
          dds_header(4, 0, 0x41, 0, 32, 0xff0000, 0xff00, 0xff, 0xff000000u) +
              std::string(64, '\x7f'));
    write("fuzz_image", "grey.jpg", jpeg(8, 8));
    // BMP: 2 x 2 at 24 bits, rows padded to 4 bytes, bottom-up.
    std::string bmp = "BM" + le32(14 + 40 + 16) + le32(0) + le32(54);
    bmp += le32(40) + le32(2) + le32(2) + std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(16) +
           le32(2835) + le32(2835) + le32(0) + le32(0);
    bmp += std::string("\x00\x00\xff\x00\xff\x00\x00\x00", 8) +
           std::string("\xff\x00\x00\xff\xff\xff\x00\x00", 8);
    write("fuzz_image", "rgb.bmp", bmp);
    // BMP: 4 x 2 at 8 bits, run-length coded, two palette colours.
    std::string rle = std::string("\x04\x01\x00\x00", 4) + std::string("\x02\x00\x02\x01", 4) +
                      std::string("\x00\x01", 2);
    std::string bmp8 = "BM" + le32(14 + 40 + 8 + uint32_t(rle.size())) + le32(0) + le32(62);
    bmp8 += le32(40) + le32(4) + le32(2) + std::string("\x01\x00\x08\x00", 4) + le32(1) +
            le32(uint32_t(rle.size())) + le32(2835) + le32(2835) + le32(2) + le32(0);
    bmp8 += le32(0x000000ff) + le32(0x0000ff00) + rle;
    write("fuzz_image", "rle8.bmp", bmp8);
    // BMP: 5 x 2 at 4 bits, uncompressed, rows padded to 4 bytes, three colours.
    std::string four = "BM" + le32(14 + 40 + 12 + 8) + le32(0) + le32(66);
    four += le32(40) + le32(5) + le32(2) + std::string("\x01\x00\x04\x00", 4) + le32(0) + le32(8) +
            le32(2835) + le32(2835) + le32(3) + le32(0);
    four += le32(0x000000ff) + le32(0x0000ff00) + le32(0x00ff0000) +
            std::string("\x12\x01\x20\x00\x21\x10\x10\x00", 8);
    write("fuzz_image", "four.bmp", four);
}

// Table caches as the cache build writes them, and SQL dumps.
void tables()
{
    using test_tables::three_rows;
    const TempDir dir;
    const ScopedChdir in_dir(dir.path());
    dir.write("RESOURCE/STD.SET", test_tables::standard_set(three_rows));
    archive_bytes::Entries members;
    for (const auto& r : three_rows)
        members.push_back({r.name + ".BMP", r.code + "bits"});
    dir.write("DATA/testbitmap.res", archive_bytes::reslx(members));
    test_tables::open_standard_set();
    auto build = [&](ObjectRes& table, const std::string& name) {
        table.rebuild_indexes();
        table.sort_name_index();
        table.sort_extra_indexes();
        if (table.count ? table.save_bin() : table.save_bin_empty())
            write("fuzz_table_cache", name, engine_file(table.cache_path()));
    };
    TestSetRes set;
    set.build_from_source();
    build(set, "set.bin");
    TestArchiveRes archive;
    archive.build_from_source();
    build(archive, "archive.bin");
    TextureRes texture;
    for (int i = 0; i < 3; i++) {
        auto* r = reinterpret_cast<TextureRow*>(texture.append(nullptr, 0, 0));
        std::snprintf(r->head.name, sizeof r->head.name, "TEX%d", i);
    }
    build(texture, "texture.bin");
    TestSetRes empty;
    build(empty, "empty.bin");
    gameset.free();

    write("fuzz_sql_dump", "rows", test_tables::sql_dump(three_rows));
    write("fuzz_sql_dump", "quotes",
          "INSERT INTO t VALUES\r\n('it''s, (so)',1,'a\\'b'),\r\n('x',2,'')\r\n"
          "INSERT INTO t VALUES\r\n('y',3,'z')\r\nUNLOCK TABLES;\r\n");
}

// Seeds of the firm, unit, light-time and interaction script readers: a
// member and no cache, the parts as the targets split them.
void definition_texts()
{
    auto first = [](const std::string& part) { return le32(uint32_t(part.size())) + part; };
    write("fuzz_firm_bitmap", "map", first(firm_bitmap_bytes({"#.#", "..#", "###"})));
    write("fuzz_inscr", "bed",
          first("Code Bed InteractionStageBegin IfInteractionState ItemState1 3 "
                "UnitAnimation Random Sit 1 Lie 2 RandomEnd UnitMove 1 2 3 "
                "ElseIfInteractionState Default UnitAnimation Sit UnitAniIdle CountDownDisable 1 2 "
                "InteractionStateEnd NextInteractionStage InteractionFlag Destructor "
                "UnitGrid UNHIDE UnitAction OpenEye ActionEnd InteractionStageEnd"));
    // A count-down past the millisecond field and one of no number.
    write("fuzz_inscr", "countdown",
          first("Code Bed InteractionStageBegin UnitAnimation Sit UnitAniIdle CountDownDisable "
                "1e30 nan InteractionStageEnd"));
    const std::string texts[] = {
        "Code NIGHT ZoneCount 2 ZoneStartTime 2230 ZoneStartColor 1 2 3 ZoneEndTime 630 "
        "ZoneEndColor 4 5 6 ZoneStartTime 700 ZoneStartColor 0 0 0 ZoneEndTime 700 "
        "ZoneEndColor 9 9 9",
        "BONESCALEVERSION 1 Code TALL BoneCount 1 BoneId 3 BoneScale 1 1 1 BoneTranslate 0 0 1 "
        "BoneRotate 0 0 0",
        "MODELTEXTUREVERSION 1 Code M.SMO MaterialCount 2 MaterialIndex 0 TextureCount 2 a b "
        "MaterialIndex 3 TextureCount 1 c",
        "FIRMVERSION 1\r\nCode INN\r\nType HOTEL\r\nName Inn\r\nSetupCost 1 DailyExpense 2 "
        "LandWidth 3 LandHeight 4 FirmMap M\r\nFirmBase B\r\nFirmTop T\r\nFloorCount 1\r\n"
        "Floor F\r\nLiftCount 1 LiftX1 1 LiftY1 2 LiftX2 3 LiftY2 4 LiftBodyX1 1 LiftBodyY1 2 "
        "LiftBodyX2 3 LiftBodyY2 4 LiftDegree 90\r\nLiftBody L\r\nLiftDoor D\r\n"
        "LiftStartFloor 0 LiftEndFloor 1 OutDoorCount 0 FirmEntranceCount 0 "
        "UnitPathPointCount 1 ( 1 2 3 ) EnterFirmPathIndex 0\r\n",
    };
    for (int i = 0; i < 4; ++i)
        write("fuzz_table_texts", "text" + std::to_string(i),
              std::string(1, char(i)) + first(texts[i]));
    // The unit models, model sets, clothes and behaviour statements, by the
    // byte that picks them.
    const std::string unit_texts[] = {
        "UNITMODELVERSION 10000\r\nCode GUESTS\r\nModelCount 2\r\nguest.AM1\r\nclerk.AM1\r\n",
        "UNITMODELSETVERSION 1\r\nCode CLERKSET\r\nGUESTS GUESTS NONE\r\n"
        "SpecificUnitType front_office_clerk\r\nEND\r\n",
        "UNITCLOTHESVERSION 1\r\nCode STAFF_M_S\r\nType STAFF\r\nGender M\r\nSeason summer\r\n"
        "DailyChange 1\r\nModelSetCount 2\r\nDEMOSET CLERKSET\r\n",
        "FIGHTER\r\nStatementCount 2\r\n< HP_PER 30\r\nFLEE 3 ATTACK 1\r\n1 2\r\n"
        "TRUE IS_IDLE\r\n(ATTACK) 0\r\n3 4\r\n",
    };
    for (int i = 0; i < 4; ++i)
        write("fuzz_table_texts", "unit_text" + std::to_string(i),
              std::string(1, char(5 + i)) + first(unit_texts[i]));
    write("fuzz_itempro", "full", first(item_test::full_pro));
    write("fuzz_userdata", "pack", archive_bytes::reslx(user_pack::full_pack("1")));
    write("fuzz_itemset", "pair",
          first("ITEMSETVERSION 7\r\nItemSetClass CHAIR\r\nItemSetType Chair type\r\n"
                "Code PAIR\r\nName Pair\r\nWidth 3\r\nHeight 2\r\nStyle modern\r\n"
                "ItemCount 2\r\nItemCode A ItemLocX1 0 ItemLocY1 0 ItemLocZ1 0 ItemDir 0\r\n"
                "ItemCode B ItemLocX1 2 ItemLocY1 1 ItemLocZ1 5 ItemDir 90\r\n"
                "NeedUnlock 1 ExtraGuestRoomItem 1 Other END\r\n"));
}

// Samples of each form the sound table takes, and animations with every chunk type.
void sounds()
{
    using namespace sound_files;
    write("fuzz_wav", "mono16.wav", wav(20));
    write("fuzz_wav", "stereo8.wav", wav(20, 1, 2, 8));
    write("fuzz_flic", "chunks.flc",
          flic(8, 4,
               {flic_frame_chunk({flic_sub_chunk(4, bytes({1, 0, 0, 2, 255, 0, 0, 0, 0, 255})),
                                  flic_sub_chunk(16, std::string(32, 1))}),
                flic_frame_chunk({flic_sub_chunk(12, bytes({1, 0, 1, 0, 1, 1, 2, 7, 7})),
                                  flic_sub_chunk(11, bytes({1, 0, 3, 1, 10, 20, 30}))}),
                flic_frame_chunk({flic_sub_chunk(
                    7, bytes({2, 0, 0xFF, 0xFF, 1, 0, 1, 1, 5, 6, 9, 0x80, 1, 0, 0, 0xFF, 3, 4}))}),
                flic_frame_chunk({flic_sub_chunk(
                    15, bytes({1, 8, 9, 2, -4, 1, 2, 3, 4, 4, 5, 1, 3, 6, 1, 8, 7}))}),
                flic_frame_chunk({flic_sub_chunk(13, "")})}));
    // Short clips FFmpeg makes: picture and sound, and sound only.
    TempDir tmp;
    media_files::Options clip;
    clip.width = 64;
    clip.height = 48;
    clip.frames = 6;
    clip.audio_ms = 200;
    media_files::Options song = clip;
    song.frames = 0;
    for (const auto& [name, o] : {std::pair{"clip.wmv", clip}, std::pair{"song.wma", song}}) {
        const std::string p = tmp / name;
        if (media_files::write(p, o)) {
            std::ifstream in(p, std::ios::binary);
            write("fuzz_video", name,
                  std::string((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>()));
        }
    }
    // Sound that loses a channel midway: two-channel frames, then one.
    const std::string stereo = tmp / "stereo.mp2", mono = tmp / "mono.mp2";
    if (media_files::write_mp2(stereo, 2, 100) && media_files::write_mp2(mono, 1, 100)) {
        std::ifstream a(stereo, std::ios::binary), b(mono, std::ios::binary);
        write("fuzz_video", "spliced.mp2",
              std::string(std::istreambuf_iterator<char>(a), {}) +
                  std::string(std::istreambuf_iterator<char>(b), {}));
    }
    write("fuzz_video", "sheet.txt",
          "Photo Number = 1\nDuzav Name = Grand Palace\nPhoto Width = 1024\nPhoto Height = 768\n"
          "Photo Room Number = 0\nPhoto Occupancy = 0\nPhoto Staff Number = 0\n"
          "Photo Satisfaction = 0.000000\nPhoto guest room = 0\nPhoto restaurant = 0\n"
          "Photo place = \nPhoto class = 0.000000\nPhoto Description\ntwo\nlines\n<end>\n");
}

int join(int argc, char** argv)
{
    std::string out;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out += (i + 1 < argc ? le32(uint32_t(b.size())) : std::string()) + b;
    }
    std::ofstream(argv[2], std::ios::binary) << out;
    return 0;
}

// A help file of each record kind, and a sprite table.
void help_and_sprites()
{
    write("fuzz_help", "help.res",
          "INTRO\r\nThe title\r\nFirst line\r\nsecond~\r\n"
          "1 2 3 4 5 6 7 8 9 10 11 12 100 100 199 149 -1 -1\r\nArea\r\nText\x0bmore~\r\n\x1a");
    write("fuzz_bmpres", "sprites.dbf",
          sprite_table_bytes::table({sprite_table_bytes::row("HL_L1", "IF_A.TGA",
                                                             "   0   0   9   9"
                                                             "1"
                                                             "  10  10")}));
}

// Seeds of the texture-effect, texture-control and UV-animation scripts.
void texture_scripts()
{
    write("fuzz_texeffect", "stage",
          "Version 1.0\r\nLayers 1 Name Pool\r\nMat 1 Stages 1 Alpha 200 Val 0\r\n"
          "AA1 texture AA2 current AlphaArg3 diffuse AOp modulate CA1 texture CA2 diffuse "
          "COp modulate ResultArg temp SV disable SPF 40 FC 2 Tex water "
          "LayerSecondsPerFrameCustomBegin 10 20 End AlphaChangeType Sin AlphaChangePara1 12 "
          "AlphaChangePara2 1 UShiftType Cos UShiftPara1 1 UShiftPara2 2 USpeed 0 UClamp true "
          "VShiftType Linear VSpeed 4 VClamp false Bump true M 1 M 0 M 0 M 1 L 1 L 0 "
          "Refl false Proj false UO 0 VO 0 US 1 VS 1\r\n");
    write("fuzz_texeffect", "v2",
          "Version 2.0\r\nLayers 1 Name Scroll\r\nMat 1 Stages 1\r\nStage 1 Tex sand "
          "USpeed 4 UClamp true VShiftType Sin VShiftPara1 1 VShiftPara2 3 VSpeed 0 "
          "VClamp true UO 0 VO 0 US 1 VS 1\r\n");
    {
        auto f32 = [](float f) {
            uint32_t v;
            std::memcpy(&v, &f, 4);
            return le32(v);
        };
        auto node = [&](float x, float y, float r, char set, uint32_t spawn) {
            return std::string(1, '\0') + f32(x) + f32(y) + f32(0) + f32(r) + set + le32(spawn);
        };
        write("fuzz_pathnodes", "two.roa",
              le32(2) + node(0, 0, 4, 0, 1) + node(100, 0, 6, 2, 2) + le32(1) + le32(1) + le32(2) +
                  f32(100) + f32(4) + std::string(1, 1) + "c" + le32(3) + std::string(1, 1) +
                  le32(0));
        auto i32 = [](int32_t v) { return le32(static_cast<uint32_t>(v)); };
        auto point = [&](float x, float y, int32_t lx, int32_t ly, int32_t rx, int32_t ry) {
            return f32(x) + f32(y) + f32(0) + i32(lx) + i32(ly) + i32(0) + i32(rx) + i32(ry) +
                   i32(0);
        };
        write("fuzz_pathpoints", "route",
              std::string("\x03\x00\x24\x00", 4) + point(0, 0, 0, 0, 0, 0) +
                  point(30, 0, 30, 0, 30, 0) + point(20, -1, 20, 4, 20, -6) +
                  point(10, 3, 10, 8, 10, -2));
        // Two plane triangles sharing an edge, over a 2 × 2 height grid.
        std::string mesh = i32(0) + i32(4);
        for (int32_t v : {0, 0, 0, 100, 0, 0, 100, 100, 10, 0, 100, 10})
            mesh += i32(v);
        mesh += i32(2);
        for (int32_t t = 0; t < 2; ++t) {
            mesh += i32(t == 0 ? 1 : 0) + std::string(28, '\0') + i32(3);
            for (int32_t c : t == 0 ? std::vector<int32_t>{1, 2, 3} : std::vector<int32_t>{1, 3, 4})
                mesh += i32(c);
        }
        mesh += i32(1) + i32(1) + i32(3) + i32(2) + i32(1);
        mesh += i32(2) + i32(0) + i32(0) + i32(3) + i32(3) + i32(50) + i32(50);
        for (int k = 0; k < 9; ++k)
            mesh += std::string("\x05\x00", 2);
        mesh += i32(0);
        write("fuzz_navmesh", "two", mesh);
        write("fuzz_navmesh", "empty", std::string(20, '\0'));
        write("fuzz_pathnodes", "roads.txt",
              "CreatePathNode { x 0 y 0 z 0 radius 4 links 1 SpawnType UNIT a b NodeSet 3 }\r\n"
              "CreatePathNode { x 100 y 0 z 0 radius 6 links 1 ExtraPosX 1 ExtraPosY 2 }\r\n"
              "CreatePathLink { a 1 b 2 length 90 width 3 ExtraPara 99 }\r\n");
    }
    write("fuzz_textctrl", "lamp", "Name lamp Cycle 1000 Offset 250\r\n");
    // A sector's text members, led by the byte that picks the reader.
    write("fuzz_sector_texts", "portals",
          std::string(1, '\0') + "Portals\r\nAnti-Portal 1\r\n((0, 0, 0),\r\n(10, 0, 0),\r\n"
                                 "(0, 0, 10),\r\n(10, 0, 10)),\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    write("fuzz_sector_texts", "places",
          std::string(1, '\1') + "Places;\r\nCreatePlace Place 1 {\r\nPlaceName LOT;\r\n"
                                 "Kind BEACH;\r\nX 10\r\nY 20\r\nZ 0\r\nHeading 90\r\nWidth 400\r\n"
                                 "Depth 200\r\nHeight 30\r\nFirm Type Name BEACH;\r\n}\r\n");
    write("fuzz_sector_texts", "record",
          std::string(1, '\4') + le32(0) + le32(3) + std::string("\x04\x00\xfd\xff\x02\x00", 6));
    write("fuzz_sector_texts", "water_lines",
          std::string(1, '\3') +
              "CreateWaterWaveLineList Line 1 { Points 2\r\n"
              "X 1 Y 2 Z 3 A 4 B 5 Object 1\r\nObjX 10 ObjY 20 ObjZ 3 ObjHD 0.5 "
              "WwavePath BUOY WwaveTextCtrl WAVES\r\nX 1 Y 2 Z 3 A 4 B 5 Object 0\r\n"
              "WwaveTextCtrl FOAM\r\n}\r\n");
    write("fuzz_textran", "door",
          "[HEADER]\r\nVersion 1.1\r\n[MODEL]\r\n; a comment\r\nName DOOR\r\nKind S\r\n"
          "[CURVE]\r\n{ CONST 0 1 }\r\n{ LINEAR 0 0 1 1000 }\r\n{ SIN 0 1 2 1000 0 }\r\n"
          "{ COS 0 1 2 1000 0 }\r\n{ CONST2 0 1 500 }\r\n{ COMPOSE 1 2 4 }\r\n[/CURVE]\r\n"
          "[ANIMUV]\r\n( Tex knob )\r\n{ 1 0 1 5 1 0 WRAP CLAMP }\r\n"
          "{ 1 0 0 0 0 0 0 0 }\r\n{ 2 1 3 9 1 1 MIRROR BORDER }\r\n[/ANIMUV]\r\n");
}

} // namespace

// Pixel-shader files: programs with and without a constant table, from our
// assembler.
void pixel_shaders()
{
    const char* const programs[] = {
        "ps_2_0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n",
        "ps_2_0\nconst float fExposure c0\nconst float fGaussianScalar c1\n"
        "const bool bEnableBloom c2\nconst sampler2D scene s0\ndcl t0.xy\ndcl_2d s0\n"
        "texld r0, t0, s0\nmul r0, r0, c0.x\nmad r0, r0, c1.x, c2.x\nmov oC0, r0\n",
    };
    int n = 0;
    for (const char* text : programs) {
        ID3DXBuffer* code = nullptr;
        if (SUCCEEDED(D3DXAssembleShader(text, static_cast<uint32_t>(std::strlen(text)), nullptr,
                                         nullptr, 0, &code, nullptr)) &&
            code) {
            write("fuzz_pshader", "program" + std::to_string(n++) + ".pso",
                  std::string(static_cast<const char*>(code->GetBufferPointer()),
                              code->GetBufferSize()));
            code->Release();
        }
    }
}

// The world map's target: a description, a sector script, a saved array.
void world_map()
{
    const std::string wor = "World 1 Width 2\r\nDepth 2\r\nBegin\r\n"
                            "CreateNode 1 {\r\nlabel S00;\r\nName S00;\r\nx\r\ny\r\n"
                            "X 128 Y 128 Z 0\r\nHD 0\r\nW 256\r\nD 256\r\nH 10\r\n}\r\n";
    write("fuzz_worldmap", "wor", std::string(1, '\0') + wor);
    const std::string stg =
        "Sector 1 Rows 64\r\nColumns 64\r\nBlockSize 128\r\nSpare 0\r\nEnd\r\n"
        "CreateSceneSector 1 {\r\nGround;\r\nMinX 0\r\nMaxX 8192\r\n"
        "MinY 0\r\nMaxY 8192\r\nMinZ 0\r\nMaxZ 0\r\na\r\nb\r\nc\r\nd\r\ne\r\n}\r\n"
        "CreateLight 1 {\r\nGround;\r\nc\r\nKind 1\r\nR 1 G 2 B 3 A 4\r\n"
        "HD 90\r\nVD 45\r\nX 1 Y 2 Z 3\r\nA0 1 A1 0 A2 0\r\nRange 300\r\n"
        "Atten linear;\r\nGroup 1\r\n}\r\n"
        "CreateObject 1 {\r\nl;\r\nT ;\r\nS ;\r\nN tree;\r\nX 1 Y 2 Z 3\r\n"
        "HD 90\r\nVD 10 R 1 SX 1 SY 2 SZ 3\r\nG x;\r\nK y\r\nT\r\nScale 2\r\n}\r\n";
    write("fuzz_worldmap", "stg", std::string(1, '\1') + stg);
    const std::string file = path_in("fuzz_worldmap", "saved.tmp");
    {
        WorldArray worlds;
        worlds.init_state();
        worlds.add_new();
        worlds.add_new();
        worlds.remove(1);
        File f;
        f.create(file.c_str(), 1, 0);
        worlds.save(f);
        f.close();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);
    write("fuzz_worldmap", "saved", std::string(1, '\2') + bytes);
}

// Grids as our test writer makes them, and the plane cache the terrain
// build writes from one, each behind fuzz_ground's kind byte.
void grounds()
{
    ground_files::Grid grid(4, 4);
    grid.height(2, 2, 300);
    grid.set16(1, 1, 13, 2);
    write("fuzz_ground", "gri", std::string(1, '\0') + grid.bytes());
    ground_files::Grid layered(3, 3, true);
    layered.set16(1, 1, 13, 2);
    layered.set16(1, 1, 15, 1);
    write("fuzz_ground", "gr2", std::string(1, '\1') + layered.bytes());

    TempDir dir;
    SceneSector scene;
    scene.box = {{0.0f, 0.0f, -600.0f}, {1024.0f, 1024.0f, 6000.0f}};
    GroundSite site;
    site.sector_name = "S00";
    site.cell_size = 128;
    site.rows = 4;
    site.columns = 4;
    site.scene_sectors = {{&scene, "Ground"}};
    SectorGround ground;
    ground.load.prepare(4, 4, false);
    const std::string bytes = grid.bytes();
    Filemem file;
    file.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
    const std::string cache = dir / "S00.pln";
    if (ground.read_grid(file, site, ground.load) &&
        terrain::build_terrain(site, ground, ground.load, cache.c_str())) {
        std::ifstream in(cache, std::ios::binary);
        write("fuzz_ground", "pln",
              std::string(1, '\2') + std::string(std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>()));
    }
}

// A camera manager's record in the middle of a glide, and the demo pack's
// camera settings one value a line.
void camera()
{
    CamMan cam;
    CameraView a = CameraView::defaults(), b = CameraView::defaults();
    b.focus = {4096.0f, 4096.0f, 0.0f};
    b.heading = 3.0f;
    a.heading = -3.0f;
    b.distance = 2500.0f;
    cam.init_states(a, b);
    cam.mode = CamMan::mode_eased;
    cam.progress = 0.25f;
    cam.preferred_distance = 2500.0f;
    uint8_t rec[CamMan::record_size];
    cam.save_record(rec);
    write("fuzz_camera", "record",
          std::string(1, '\0') + std::string(reinterpret_cast<const char*>(rec), sizeof rec));
    std::ifstream in("data/resource/gameplay/CAMERA.txt");
    std::string text(1, '\1'), line;
    while (std::getline(in, line)) {
        if (line.size() > 1 && line[0] == '[') {
            text += line.substr(line.find(']') + 1) + "\n";
        }
    }
    write("fuzz_camera", "settings", text);
    // The settings member as the pack holds it.
    std::ifstream member("data/resource/gameplay/CAMERA.txt", std::ios::binary);
    write("fuzz_gameplay", "camera",
          std::string(std::istreambuf_iterator<char>(member), std::istreambuf_iterator<char>()));
}

// The demo pack's scenario with its description, and a sandbox member;
// the sources are kept with LF, the pack has CR LF.
void scenarios()
{
    auto crlf = [](const char* path) {
        std::ifstream in(path, std::ios::binary);
        std::string out, line;
        while (std::getline(in, line))
            out += line + "\r\n";
        return out;
    };
    auto first = [](const std::string& part) { return le32(uint32_t(part.size())) + part; };
    const std::string sandbox = "Id : 1\r\nSave : SANDBOX1.SAV\r\nImage : sandbox1.tga\r\n"
                                "Name : The open lake\r\nDescription\r\nNo goals.\r\n<end>\r\n";
    write("fuzz_scenario", "scn10",
          first(crlf("data/resource/text/SCENARIO_SCR/SCN10.txt")) +
              first(crlf("data/resource/text/SCENARIO_DES/SCN10.txt")) + first(sandbox));
}

// The world view's saved section: the seven views after a reset, and with
// a view switched and a unit followed.
void world_view_section()
{
    uint8_t section[WorldView::saved_size];
    world_view.reset();
    world_view.write_section(section);
    write("fuzz_worldview", "reset.sec",
          std::string(reinterpret_cast<char*>(section), sizeof section));
    world_view.set_view(4);
    world_view.set_view(5);
    world_view.follow_unit = 3;
    world_view.write_section(section);
    write("fuzz_worldview", "views.sec",
          std::string(reinterpret_cast<char*>(section), sizeof section));
    world_view.free_cameras();
}

// The saved input mode of each mode.
void view_input_modes()
{
    for (int32_t m = 0; m < ViewInput::mode_count; ++m) {
        ViewInput vi;
        vi.mode = m;
        File f;
        const std::string p = path_in("fuzz_view_input_mode", "mode" + std::to_string(m) + ".sav");
        f.create(p.c_str(), 0, 0);
        vi.save(f);
    }
}

// The inputs that showed faults of the readers, each from our own writer
// and cut or changed where the fault lies: a detection mask whose sizes
// ask for a vast mask, a cached footprint of 65535 x 65535 pixels, and a
// cached texture name left empty.
void fault_inputs()
{
    write("fuzz_detmask", "rows", "3 2\r\n0 1 1\r\n1 0 0\r\n");
    write("fuzz_detmask", "vast", "32763: 32763:");

    auto first = [](const std::string& part) { return le32(uint32_t(part.size())) + part; };
    auto cache_of = [](ObjectRes& table) {
        table.rebuild_indexes();
        table.sort_name_index();
        if (!(table.count ? table.save_bin() : table.save_bin_empty()))
            return std::string();
        std::string path = table.cache_path();
        for (char& c : path)
            if (c == '\\')
                c = '/';
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const TempDir dir;
    const ScopedChdir in_dir(dir.path());
    ObjectRes::create_registry();
    {
        const std::string fir = firm_bitmap_bytes({"##", "##"});
        dir.write("FIRM/firmbitmap.res", archive_bytes::reslx({{"MAP.FIR", fir}}));
        FirmBitmapRes bitmaps;
        bitmaps.build_from_source();
        std::string cache = cache_of(bitmaps);
        const size_t record = cache.find("FIRM\\MAP.FIR");
        if (record != std::string::npos && record >= 2 && record + 47 < cache.size()) {
            // Width, height and size at 43, 45 and 47 of the record.
            for (size_t at : {size_t(43), size_t(45), size_t(47)})
                cache[record - 2 + at] = cache[record - 2 + at + 1] = char(0xFF);
            write("fuzz_firm_bitmap", "sides_65535", first(fir) + cache);
        }
        bitmaps.loaded = 1;
        bitmaps.unload();
    }
    {
        const std::string text = "MODELTEXTUREVERSION 1 Code M.SMO MaterialCount 1 "
                                 "MaterialIndex 0 TextureCount 1 a";
        dir.write("UNIT/modeltexture.res", archive_bytes::reslx({{"T.TXT", text}}));
        ModelTextureRes textures;
        textures.build_from_source();
        std::string cache = cache_of(textures);
        // The last name, "a", left empty.
        const std::string named = std::string("\x01\x00", 2) + "a";
        if (cache.size() >= named.size() && cache.substr(cache.size() - named.size()) == named) {
            cache.replace(cache.size() - named.size(), named.size(), std::string(2, '\0'));
            write("fuzz_table_texts", "empty_name", std::string(1, '\2') + first(text) + cache);
        }
        textures.loaded = 1;
        textures.unload();
    }
    ObjectRes::destroy_registry();
}

// The effect layer's tables of the game sets, as fuzz_fx_tables cuts them:
// "ANIMATE", the member table "A_GROUP", "MODEL", "MORPH" and "SOUND".
void effect_tables()
{
    using archive_bytes::Field;
    auto field = [](std::string text, size_t width) {
        text.resize(width, ' ');
        return text;
    };
    const std::string animate =
        archive_bytes::db({{"NAME", 'C', 32, 0}, {"MEMBERS", 'C', 8, 0}, {"VALUE", 'C', 4, 0}},
                          {field("WALKER", 32) + field("A_GROUP", 8) + field("1", 4),
                           field("walker", 32) + field("A_GROUP", 8) + field("2", 4)});
    std::string member = field("WALK", 32) + field("STAND2", 8) + field("GUEST", 32) +
                         field("FLOWER", 8) + field("DEFAULT", 8) + field("1", 4) + field("2", 4) +
                         field("3", 4) + field("STRIP", 32) + field("Bend", 32) +
                         field("SWING", 32) + field("STEP", 8) + field("4", 4) +
                         field("TS_STEP", 8) + field("5", 4) + "1";
    const std::string members =
        archive_bytes::db({{"ROW", 'C', int(member.size()), 0}},
                          {member, field("JUMP", 32) + field("J", 8) + std::string(181, ' ')});
    const std::string model = archive_bytes::db(
        {{"NAME", 'C', 32, 0}, {"FILE", 'C', 32, 0}, {"KIND", 'C', 1, 0}, {"GROUP", 'C', 32, 0}},
        {field("STRIP", 32) + field("STRIP", 32) + "A" + field("WALKER", 32),
         field("BOX", 32) + field("BOX", 32) + "S" + field("", 32),
         field("MAN", 32) + field("MAN", 32) + "B" + field("", 32)});
    const std::string morph = archive_bytes::db(
        {{"MODEL", 'C', 32, 0},
         {"MORPH", 'C', 32, 0},
         {"SECOND", 'C', 32, 0},
         {"ANIM", 'C', 32, 0}},
        {field("STRIP", 32) + field("FACE", 32) + field("FACE", 32) + field("SMILE", 32),
         field("STRIP", 32) + field("EYES", 32) + field("EYES", 32) + field("", 32),
         field("BOX", 32) + field("LID", 32) + field("LID", 32) + field("", 32)});
    std::string sound_row = field("STEP", 48) + field("SOUND", 16) + field("DEFAULT", 48) +
                            field("", 2) + field("0.8", 6) + field("", 10) + field("100", 8) +
                            field("2000", 8) + field("1.5", 7) + field("", 5) + "YY";
    sound_row.resize(171, ' ');
    std::string door = field("DOOR", 48) + field("SOUND", 16) + field("door1", 48);
    door.resize(171, ' ');
    const std::string sound = archive_bytes::db({{"ROW", 'C', 171, 0}}, {sound_row, door});
    auto join = [](std::initializer_list<std::string> parts) {
        std::string out;
        size_t i = 0;
        for (const std::string& p : parts)
            out += (++i < parts.size() ? le32(uint32_t(p.size())) : std::string()) + p;
        return out;
    };
    write("fuzz_fx_tables", "tables", join({animate, members, model, morph, sound}));
    write("fuzz_fx_tables", "models_only", join({"", "", model, morph, ""}));
}

// A placed item set's block as the set writes it, and the sky's ways with
// a face texture of our own.
void placed_sets_and_skies()
{
    ItemSet s;
    s.kind = 3;
    s.position = {96.0f, 64.0f, 0.0f};
    s.angle1 = 1.5707964f;
    s.number = 1;
    s.def_number = 1;
    s.x1 = 1, s.y1 = 1, s.x2 = 3, s.y2 = 2;
    s.items[0] = 1;
    s.items[1] = 2;
    s.items[2] = 3;
    {
        File f;
        f.create(path_in("fuzz_itemset_block", "pair.sav").c_str(), 0, 1);
        s.save(f);
    }
    // A rectangle whose sides add up past 32 bits.
    s.x1 = 1635285091;
    s.x2 = 1600073778;
    {
        File f;
        f.create(path_in("fuzz_itemset_block", "far.sav").c_str(), 0, 1);
        s.save(f);
    }
    const std::string face = image_files::tga(8, 8);
    for (const auto& [way, control] :
         {std::pair{"model", 1}, std::pair{"single", 2}, std::pair{"six", 0}})
        write("fuzz_sky", way,
              le32(1) + std::string(1, char(control)) + le32(7) + "sky.smo" + face);
    write("fuzz_sky", "none", le32(1) + std::string(1, '\0') + le32(4) + "none" + face);
}

// Every definition table of an install folder (the demo pack's): the
// table's place in the list, its source (the standard set's table for the
// set tables, else the source archive) and its cache, as fuzz_tables cuts
// them; and the action table's cache with a summary past its 79 places.
int table_seeds(const std::string& pack)
{
    auto bytes_of = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto slashed = [](std::string p) {
        for (char& c : p)
            if (c == '\\')
                c = '/';
        return p;
    };
    const ScopedChdir in_pack(pack);
    gameset.init();
    gameset.open_set(gameset.find_set("STD"));
    const std::vector<ObjectRes*> tables = fuzz::open_every_table();
    for (size_t i = 0; i < tables.size(); ++i) {
        ObjectRes& t = *tables[i];
        std::string source;
        std::string name;
        if (auto* set = dynamic_cast<ObjectResSet*>(&t)) {
            name = set->table_name();
            std::string upper = name;
            for (char& c : upper)
                c = char(std::toupper(uint8_t(c)));
            if (const int32_t n = gameset.archive.find(upper.c_str()))
                if (const uint8_t* image = gameset.archive.read_entry(n))
                    source.assign(reinterpret_cast<const char*>(image),
                                  size_t(std::max<int32_t>(gameset.archive.size_of(n), 0)));
        } else {
            source = bytes_of(slashed(t.source_path()));
            name = std::filesystem::path(slashed(t.cache_path())).stem().string();
        }
        std::string cache = bytes_of(slashed(t.cache_path()));
        const std::string seed = std::string(1, char(i)) + le32(uint32_t(source.size())) + source;
        write("fuzz_tables", std::to_string(i) + "_" + name, seed + cache);
        if (name == "task" && cache.size() >= 650) {
            // Group 1's count, after the block's length and its 79 rows.
            std::string past = cache;
            const uint32_t rows = 80;
            std::memcpy(past.data() + 2 + 316, &rows, 4);
            write("fuzz_tables", std::to_string(i) + "_task_80_rows", seed + past);
        }
    }
    fuzz::close_every_table();
    gameset.free();
    return 0;
}

// The floors: a bitmap behind its size, a row text, and the saved records
// of the floor kinds, a lift and a stair behind the byte that picks them.
void floors()
{
    std::vector<std::string> rows(30, std::string(40, '.'));
    rows[0] = rows[29] = std::string(40, '#');
    rows[12] = "#...0000....mm...rr...yy...1111......#..";
    write("fuzz_floor_bitmap", "inn", std::string("\x28\x1e", 2) + floor_bitmap_bytes(rows));
    const std::string row =
        "FLOORVERSION 1\r\nCode INNFLOOR\r\nFloorType FLOOR\r\nFloorBitmap FLOOR\\INNFLR2.FLR\r\n"
        "FloorTexture A\r\nCeilingTexture B\r\nInnerWallTexture C\r\nOuterWallTexture D\r\n"
        "WallTopTexture E\r\nWallOutsideItem NONE\r\nWidth 40\r\nHeight 30\r\n"
        "AddUnitLocX1 1 AddUnitLocY1 1 AddUnitLocX2 2 AddUnitLocY2 2\r\n"
        "StairItem S StairX1 1 StairY1 2 StairX2 3 StairY2 4 StairDegree 90\r\n"
        "LobbyDoorItem L LobbyDoorX1 1 LobbyDoorY1 2 LobbyDoorX2 3 LobbyDoorY2 4 "
        "LobbyDoorDegree 180\r\nWindowItemCount 2\r\nWindowItem0 W WindowItem1 V\r\nEND\r\n";
    write("fuzz_floor_row", "inn", le32(uint32_t(row.size())) + row);
    auto saved = [](auto& record) { return saved_image(record, 0); };
    Floor floor;
    floor.set_size(8, 4);
    floor.alloc_grid();
    floor.make_lists();
    const int32_t item = 3;
    floor.items->add(&item);
    floor.add_window();
    write("fuzz_floor_records", "floor", std::string(1, '\0') + saved(floor));
    OutdoorFloor yard;
    yard.offset_x = 5;
    write("fuzz_floor_records", "yard", std::string(1, '\1') + saved(yard));
    Lift lift;
    lift.init(3);
    lift.set_floors(1, 3);
    write("fuzz_floor_records", "lift", std::string(1, '\3') + saved(lift));
    Stair stair;
    stair.add_up_user(4);
    write("fuzz_floor_records", "stair", std::string(1, '\4') + saved(stair));
}

// The room table's rows (the pack's guest room and bath, fixed columns),
// and the four saved sections of layouts and rooms behind the byte that
// picks them, in the world of FuzzRooms.h.
void rooms()
{
    auto field = [](std::string v, size_t w) {
        v.resize(w, ' ');
        return v;
    };
    auto row = [&](const char* number, const char* code, const char* name, const char* parent) {
        std::string t = field(number, 2) + field(code, 8) + field(name, 25) + field(name, 25) +
                        field(name, 25) + "   80    0  200   10 310 2 4C  196160112" +
                        field("DEMOWALL", 32) + field("DEMOCEIL", 32) + field("DEMOFLOOR", 32) +
                        field("HOTEL", 32) + field("", 9 * 32) + field(parent, 8) +
                        field("", 9 * 8);
        return t;
    };
    const std::string rows =
        row(" 1", "GUEST", "Guest room", "") + "\n" + row("16", "BATH", "Bathroom", "GUEST");
    write("fuzz_room_row", "inn", le32(uint32_t(rows.size())) + rows);

    auto saved = [](const auto& object) { return saved_image(object); };
    fuzz::make_room_world();
    layout_list.get(1)->set_name("Suite");
    layout_list.get(1)->book(3, 2);
    Room& r = *room_list.get(room_list.create(1));
    r.setup(2, 2, 0.0f, 1, 1);
    r.month_stats[0] = 80.0f;
    write("fuzz_room_records", "layouts", std::string(1, '\0') + saved(layout_list));
    write("fuzz_room_records", "areas", std::string(1, '\1') + saved(layout_area_list));
    write("fuzz_room_records", "rooms", std::string(1, '\2') + saved(room_list));
    write("fuzz_room_records", "room_areas", std::string(1, '\3') + saved(room_area_list));
    fuzz::free_room_world();
}

// An order queue of every group of order types, a current one under way,
// as its own record; and an empty one.
void order_queues()
{
    const std::string p = path_in("fuzz_order_queue", "queue.tmp");
    const auto seed = [&](const OrderQueue& q, const std::string& name) {
        {
            File out;
            out.create(p.c_str(), 0, 1);
            GameFileOrder::save(q, out);
        }
        std::ifstream in(p, std::ios::binary);
        write("fuzz_order_queue", name,
              std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    };
    OrderQueue empty;
    seed(empty, "empty");
    OrderQueue q;
    q.add(nullptr, ORDER_WALK, 1, 0, 100, 200, 40, 10, 90, 1);
    q.add(nullptr, ORDER_USE_ITEM, 1, 0, 1, 2, 32, 0, 0, 2500);
    q.add(nullptr, ORDER_JOIN_QUEUE, 2, 0, 320, 320, 0, 90, 0, 0);
    q.add(nullptr, ORDER_PLAY_SCRIPT, 1, 0, (3 << 16) | 4, 270, 1, 2, 0, 0);
    q.current.init(ORDER_USE_ITEM_LEAD, 1, 0, 1, 1 + (2 << 16), 32, 0, 1, 0);
    q.current.progress = 1;
    q.current.wait_start = 5000;
    q.current.area_reached = 1;
    q.completed = 1;
    seed(q, "queue");
    fs::remove(p);
}

// A unit of every class id with each part of its record in use: queue,
// suspended action, route, clothes record, hands, reservation, door
// passage, line place and the kind's block, behind the byte that picks its
// kind.
void units()
{
    for (int32_t id = 1; id <= UnitArray::max_class_id; ++id)
        add_test_unit_row("KIND", id);
    const std::string p = path_in("fuzz_unit_record", "unit.tmp");
    for (int32_t id = 1; id <= UnitArray::max_class_id; ++id) {
        Unit* u = unit_array.get(unit_array.add_unit(id, 0));
        if (!u)
            continue;
        u->position = {100.0f, 200.0f, 40.0f};
        u->customer = 3;
        u->action = {12, 13, 2, 4, 5, 1, 600, 30, 700};
        u->suspended_actions[0] = {3, 1, 2, 0, 0, 0, 0, 0, 0};
        u->suspended_count = 1;
        u->movement_mode = id % 6;
        u->clothes_row = 2;
        u->set_work_item(7);
        u->route.reset();
        u->route.add_point(1.0f, 2.0f, 3.0f);
        u->route.add_point(40.0f, 2.0f, 3.0f);
        u->clothes_records[2] = new uint8_t[Unit::clothes_record_size]();
        if (auto* w = dynamic_cast<UnitClass24*>(u))
            w->block = {3, 4, 5, 6, -40, 1500.0f, 1, 0};
        // A guest doing an activity with a day of history, and opinions.
        if (auto* g = dynamic_cast<UnitGuest*>(u)) {
            g->block.admitted = 1;
            g->block.room = 1;
            g->release_order(1);
            g->activity_record->code = 35;
            g->activity_record->history_count = 1;
            for (int32_t n = 1; n <= 3; ++n)
                g->opinions->add(&n);
        }
        // What the fuzzed unit's tick finds: item 1 in its hands and
        // reserved, a door passage under way, a place in a line.
        u->hands[0] = {1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
        u->hands[1] = {1, 0, 1, 1, 1, 0, 1, 100, 2500, 1, 200, 3000};
        u->hands[2] = {1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        u->reserved_item = 1;
        u->reserved_spot = 2;
        u->door_state = int16_t(1 + id % 4);
        u->door_side = int16_t(1 + id % 2);
        u->use_target = 1;
        u->line_place = u->line_reserved_place = 2;
        u->line_head_x = u->line_head_y = 1;
        u->cell_x = u->cell_y = 2;
        u->pool_value[0] = 1;
        u->last_request_time = 1000;
        if (u->order_queue) {
            u->order_queue->add(u, ORDER_WALK, 1, 0, 100, 200, 0, 10, 0, 0);
            u->order_queue->add(u, ORDER_USE_ITEM, 1, 0, 1, 1, 32, 0, 0, 500);
            u->order_queue->current.init(uint32_t(1 + id % 27), 1, 0, 1, 2, 48, 48, 0, 0);
        }
        write("fuzz_unit_record", "class" + std::to_string(id) + ".sav",
              std::string(1, char(id - 1)) + saved_image(*u));
        // A guest as another build wrote it, with its node route.
        if (auto* g = dynamic_cast<UnitGuest*>(u)) {
            {
                File out;
                out.create(p.c_str(), 0, 1);
                g->Unit::save(out);
                UnitGuestBlock b = g->block;
                b.route = b.activity = b.opinions = 1;
                out.write(&b, sizeof b);
                Dynarr nodes(4, 16);
                const int32_t node = 0x1234;
                nodes.add(&node);
                nodes.save(out);
                g->activity_record->save(out);
                g->opinions->save(out);
            }
            std::ifstream route_in(p, std::ios::binary);
            const std::string route_bytes((std::istreambuf_iterator<char>(route_in)),
                                          std::istreambuf_iterator<char>());
            write("fuzz_unit_record", "guest_route.sav",
                  std::string(1, char(id - 1)) + route_bytes);
        }
    }
    fs::remove(p);
    clear_test_units();

    // A unit text with every optional key, behind the byte that picks the
    // unit table.
    const std::string text =
        "VERSION 1\r\nUnitClass HUMAN\r\nUnitType GUEST\r\nCode GUEST_M\r\nModel guest.AM1\r\n"
        "Animation HUMAN\r\nName Guest\r\nShortName Guest\r\nHeight 170\r\nSpecial MAIN\r\n"
        "ScriptFile NONE\r\nScriptDuration 12\r\nTitle Mr\r\nRaceId 0\r\nWalkSpeed 60\r\n"
        "RunSpeed 120\r\nPWeaponId NONE\r\nSWeaponId NONE\r\nPRangeWeaponId NONE\r\n"
        "SRangeWeaponId NONE\r\nCollisionType Cylinder\r\nCylinderCenterX 0 CylinderCenterY 0 "
        "CylinderCenterZ 50\r\nCylinderRadius 10 CylinderHeight 100\r\nGender M\r\n"
        "Description A guest.\r\nLoadLod S35\r\nScale 2\r\nHasEmitter 1 EmitterName SMOKE "
        "EmitterX 1 EmitterY 2 EmitterZ 3 EmitterModelRecno 4 EmitterDirection 90 "
        "EmitterLockType 1\r\nEND\r\n";
    write("fuzz_table_texts", "unit", std::string(1, '\4') + le32(uint32_t(text.size())) + text);

    // The dump's unit rows and their animation rows in one text, and the
    // caches of both unit tables.
    const std::string dump = "LOCK TABLES `unit` WRITE;\r\nINSERT INTO `unit` VALUES\r\n"
                             "('GUEST_M',1.5,2,3),\r\n('CLERK_M',0,0,0)\r\nUNLOCK TABLES;\r\n";
    const std::string anims = "INSERT INTO `unitanim` VALUES\r\n"
                              "('GUEST_M','Walk','A','R','D',1,2,0.5),\r\n"
                              "('GUEST_M','Stand','A','N','D',0,0,1)\r\nUNLOCK TABLES;\r\n";
    write("fuzz_sql_dump", "units", le32(uint32_t(dump.size())) + dump + anims);
    const TempDir dir;
    const ScopedChdir in_dir(dir.path());
    fs::create_directories("UNIT");
    fs::create_directories("RESOURCE");
    auto cache = [&](ObjectRes& table, const std::string& name) {
        table.rebuild_indexes();
        table.sort_name_index();
        if (table.save_bin())
            write("fuzz_table_cache", name, engine_file(table.cache_path()));
    };
    add_test_unit_row("GUEST_M", 1).gender = 'M';
    add_test_unit_row("GUEST_F", 1).gender = 'F';
    cache(unit_res, "unit.bin");
    clear_test_units();
    SqlUnitRes sql;
    sql.open();
    sql.add_dump_rows(dump.c_str(), int32_t(dump.size()));
    sql.unit_anim->add_dump_rows(anims.c_str(), int32_t(anims.size()));
    sql.for_each_link2();
    cache(sql, "sql_unit.bin");
    sql.loaded = sql.unit_anim->loaded = 1;
}

// The opinions' saved images behind the byte that picks them, as
// fuzz_opinion_images reads them: one opinion, and a list with a freed
// number and a remedied opinion.
void opinion_images()
{
    const std::string path = g_out + "/opinion.tmp";
    auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        std::string b{std::istreambuf_iterator<char>(in), {}};
        fs::remove(path);
        return b;
    };
    OpinionList::clear();
    for (int32_t code = 1; code <= 3; ++code) {
        auto o = std::make_unique<Opinion>();
        o->type = 14 + code;
        o->category = code == 2 ? 'N' : 'C';
        o->firm = 1;
        o->code = code;
        OpinionList::merge(std::move(o));
    }
    OpinionList::remove(2);
    if (Opinion* o = OpinionList::get(3))
        o->expiry = 40;
    {
        File out;
        out.create(path.c_str(), 0, 1);
        OpinionList::get(1)->save(out);
    }
    write("fuzz_opinion_images", "opinion", std::string(1, '\0') + bytes());
    {
        File out;
        out.create(path.c_str(), 0, 1);
        OpinionList::save(out);
    }
    write("fuzz_opinion_images", "list", std::string(1, '\1') + bytes());
    OpinionList::clear();

    // A performance with two performers, and a list with a freed number.
    static PerfGRecord groups[3] = {};
    for (int32_t n = 1; n <= 3; ++n)
        groups[n - 1].head.number = static_cast<uint16_t>(n);
    perf_g_res.records = reinterpret_cast<uint8_t*>(groups);
    perf_g_res.count = 3;
    for (int32_t group = 1; group <= 3; ++group)
        performance_list.add_new(group, 1);
    PerformanceG& p = *performance_list.get(1);
    p.set_times(600.0f, 720.0f);
    for (int32_t unit : {4, 70000})
        p.performers->add(&unit);
    p.accrued_cost = 150.0f;
    performance_list.remove(2);
    {
        File out;
        out.create(path.c_str(), 0, 1);
        p.save(out);
    }
    write("fuzz_opinion_images", "performance", std::string(1, '\2') + bytes());
    {
        File out;
        out.create(path.c_str(), 0, 1);
        performance_list.save(out);
    }
    write("fuzz_opinion_images", "performances", std::string(1, '\3') + bytes());
    performance_list.clear();
    perf_g_res.records = nullptr;
    perf_g_res.count = 0;
}

// The towns' saved images behind the byte that picks them, as
// fuzz_town_images reads them: a town with hotels and a party of customers,
// its customer list with and without a freed slot, a customer with a pass
// and party (and with a bought package), a package with its entries, and a land.
void town_images()
{
    auto saved = [](const auto& object) { return saved_image(object); };
    Town t;
    t.population = 800000.0f;
    t.append_duzav(1);
    Customer lead;
    lead.sex = 'F';
    lead.age = 30;
    const int32_t l = t.customers.add(lead);
    const int32_t m = t.customers.add(lead);
    Customer& c = *t.customers.get(l);
    c.party = std::make_unique<CustomerParty>(CustomerParty{});
    c.party->members[c.party->count++] = {6, m};
    c.pass = std::make_unique<TimedRecord>();
    c.pass->owner = 1;
    write("fuzz_town_images", "town", std::string(1, '\0') + saved(t));
    write("fuzz_town_images", "customers", std::string(1, '\1') + saved(t.customers));
    // A freed slot: its short 0 and its number in the free list.
    CustomerList gaps;
    for (int32_t k = 0; k < 3; ++k)
        gaps.add(lead);
    gaps.remove(2);
    write("fuzz_town_images", "customers_gap", std::string(1, '\1') + saved(gaps));
    write("fuzz_town_images", "customer", std::string(1, '\2') + saved(c));
    c.package = std::make_unique<CustomerPackage>();
    c.package->package = 1;
    c.package->units = {3, 1};
    write("fuzz_town_images", "customer_package", std::string(1, '\2') + saved(c));
    Package package;
    package.set_name("Spring weekend");
    package.price = 400;
    package.entries = {{1, 3, 0, 2}, {2, 1, 2, 3}};
    write("fuzz_town_images", "package", std::string(1, '\3') + saved(package));
    Land land;
    land.width = land.height = 2;
    land.cell_count = 4;
    land.plot_count = 2;
    land.cells = std::make_unique<LandCell[]>(4);
    land.plots = std::make_unique<LandPlot[]>(2);
    land.cells[3].plot_bits = 1 + 32;
    land.add_group(1);
    write("fuzz_town_images", "land", std::string(1, '\4') + saved(land));
}

// The grounds' saved images behind the byte that picks them, as
// fuzz_ground_images reads them: a pathway record with a preview rectangle,
// a stack and both lists, a tile object, and the two lists together; a
// pool, a pool tile object and the pool lists; the place list; a sector's
// crossings; and
// the tile bitmaps of fuzz_tile_bitmaps (4 x 4 paths, 8 x 8 pools).
void ground_images()
{
    auto saved = [](const auto& object) { return saved_image(object); };
    // A 3 x 2 pathway with one tile laid and one previewed.
    auto lay_pathway = [](Pathway& w) {
        w.width = 3;
        w.height = 2;
        w.tiles = {0, 1, 0, 0, 0, 0};
        w.tile_count = 1;
        w.preview = {0, 0, 0, 0, 0, 2};
        w.preview_count = 1;
        w.preview_rect[0] = w.preview_rect[2] = 2;
        w.preview_rect[1] = w.preview_rect[3] = 1;
    };
    Pathway p;
    p.number = 1;
    p.floor = 1;
    lay_pathway(p);
    p.stacks[5].assign(16, 0);
    p.stacks[5][0] = 1;
    p.stack_count[5] = 1;
    p.spare_list = std::make_unique<Dynarr>(4, 30);
    p.gates = std::make_unique<Dynarr>(4, 30);
    write("fuzz_ground_images", "pathway", std::string(1, '\0') + saved(p));
    PathTileModel t;
    t.number = 1;
    t.tile_number = 7;
    t.pathway = 1;
    t.direction = 90;
    t.kind = 2;
    t.shape = 4;
    t.variant = 1;
    t.corner_flags[0] = 1;
    t.corner_numbers[0] = 20;
    write("fuzz_ground_images", "tile", std::string(1, '\1') + saved(t));
    struct Lists
    {
        int save(File& f) const { return path_tile_list.save(f) && pathways.save(f); }
    };
    path_tile_list.add_new(1);
    path_tile_list.add_new(2);
    if (PathTileModel* a = path_tile_list.get(1))
        a->pathway = 1;
    if (PathTileModel* b = path_tile_list.get(2))
        b->pathway = 1;
    pathways.PtrArray::add_new();
    if (Pathway* w = pathways.get(1))
        lay_pathway(*w);
    write("fuzz_ground_images", "lists", std::string(1, '\2') + saved(Lists{}));
    pathways.free();
    path_tile_list.clear();

    // A pool of 2 x 1 tiles, one laid, with an empty facility list.
    auto lay_pool = [](Pool& w) {
        w.width = 2;
        w.height = 1;
        w.tiles = {1, 0};
        w.tile_count = 1;
        w.preview = {0, 0};
    };
    Pool pool;
    pool.number = 1;
    pool.floor = 1;
    lay_pool(pool);
    pool.facilities = std::make_unique<Dynarr>(4, 30);
    write("fuzz_ground_images", "pool", std::string(1, '\3') + saved(pool));
    pool.forget_tiles();
    PoolTileModel pt;
    pt.own_number = 1;
    pt.tile_number = 5;
    pt.pool = 1;
    pt.direction = 180;
    pt.kind = 4;
    pt.shape = 2;
    pt.variant = 3;
    pt.corner_flags[1] = 1;
    pt.fence_flags[2] = 1;
    write("fuzz_ground_images", "pool_tile", std::string(1, '\4') + saved(pt));
    struct PoolLists
    {
        int save(File& f) const { return pool_tile_list.save(f) && pool_sys.save(f); }
    };
    pool_tile_list.add_new(1);
    if (PoolTileModel* a = pool_tile_list.get(1))
        a->pool = 1;
    pool_sys.PtrArray::add_new();
    if (Pool* w = pool_sys.get(1))
        lay_pool(*w);
    write("fuzz_ground_images", "pool_lists", std::string(1, '\5') + saved(PoolLists{}));
    if (Pool* w = pool_sys.get(1))
        w->forget_tiles();
    pool_sys.free();
    pool_tile_list.clear();

    // Two places, one with an item list, and a freed slot between.
    {
        PlaceList places;
        Place& a = *places.get(places.add_new());
        std::snprintf(a.name, sizeof a.name, "SITE");
        a.kind = 2;
        a.box_max = {1024.0f, 1024.0f, 10.0f};
        a.items = std::make_unique<Dynarr>(4, 30);
        const int32_t item = 7;
        a.items->add(&item);
        places.add_new();
        Place& c = *places.get(places.add_new());
        c.kind = 1;
        places.remove(2);
        write("fuzz_ground_images", "places", std::string(1, '\6') + saved(places));
        for (int32_t n = 1; n <= places.count(); ++n)
            if (Place* q = places.get(n))
                q->forget();
    }

    // Three crossings as a map makes them, the first mid-phase.
    {
        RoadIntersectList crossings;
        for (int32_t phases : {2, 2, 3}) {
            RoadIntersect& x = *crossings.get(crossings.add_new());
            x.crossing_id = x.index;
            x.phase_count = phases;
        }
        RoadIntersect& x = *crossings.get(1);
        x.phase = 2;
        x.switch_time = 33000;
        x.switching = 1;
        write("fuzz_ground_images", "crossings", std::string(1, '\7') + saved(crossings));
    }

    const uint32_t path_colours[4] = {0x0000FF, 0x00FF00, 0xFFFF00, 0xFFFFFF};
    write("fuzz_tile_bitmaps", "path",
          std::string(1, '\0') +
              image_files::bmp24(4, 4, [&](int x, int) { return path_colours[x]; }));
    write("fuzz_tile_bitmaps", "pool",
          std::string(1, '\1') + image_files::bmp24(8, 8, [](int x, int y) -> uint32_t {
              return x == 0 || y == 0 || x == 7 || y == 7 ? 0x0000FF : 0x00FF00;
          }));
}

// The company page's group with money in its rings and a loan, and an award
// list of one award of type 2 among three award rows, as fuzz_info_company
// cuts them.
void info_company()
{
    Group g;
    g.init("Harbour", "HB", 50000.0f);
    const GroupAward a{1, 2, 3, 4};
    g.awards->add(&a);
    g.credit_limit = 250000.0f;
    g.accounts[3] = 120000.0f;
    g.loan_history_index = 17;
    for (int i = 0; i < 12; ++i) {
        g.income_by_month[i] = 1000.0f * float(i);
        g.expense_by_month[i] = 700.0f * float(i);
    }
    for (float& v : g.loan_history)
        v = 100000.0f;
    g.this_month[0] = 1234.5f;
    g.this_month[8] = 60.0f;
    const std::string path = g_out + "/group.tmp";
    {
        File out;
        out.create(path.c_str(), 0, 1);
        g.save(out);
    }
    std::ifstream in(path, std::ios::binary);
    const std::string group{std::istreambuf_iterator<char>(in), {}};
    in.close();
    fs::remove(path);
    const std::string record = std::string("\x01\x00\x02", 3) + le32(733000);
    const std::string awards =
        le32(1) + std::string(AwardList::room_kinds, '\0') + std::string("\0\1\0", 3) + record;
    write("fuzz_info_company", "group", le32(uint32_t(group.size())) + group + awards);
}

// The firms' saved images behind the byte that picks them, as
// fuzz_firm_images reads them: a hotel with a roster, passes, a campaign
// and lists, a plain firm, a group with an award, a staff record, a roster
// with staff, a service, a campaign, a campaign list and a pass.
void firm_images()
{
    auto saved = [](const auto& object) { return saved_image(object); };
    auto hotel = std::make_unique<DuzavFirm>();
    hotel->staff_roster = std::make_unique<StaffRoster>();
    hotel->staff_roster->init(1);
    hotel->staff_roster->get_kind(3)->add(100, 'F');
    hotel->campaigns = std::make_unique<AdCampaignList>();
    AdCampaign c;
    c.set(1, 2, 5, 12000, 3, 0);
    hotel->campaigns->add(c);
    for (uint8_t k = 1; k <= 3; ++k)
        hotel->add_pass(k);
    hotel->uniform_style = hotel->uniform_variant = 1;
    hotel->initialised = 1;
    hotel->add_floor(4);
    hotel->enqueue_customer(2);
    hotel->extra = 9;
    write("fuzz_firm_images", "hotel", std::string(1, '\0') + saved(*hotel));
    hotel->initialised = 0;
    Firm plain;
    write("fuzz_firm_images", "plain", std::string(1, '\1') + saved(plain));
    Group g;
    g.init("Harbour", "HB", 5000.0f);
    const GroupAward a{1, 2, 3, 4};
    g.awards->add(&a);
    write("fuzz_firm_images", "group", std::string(1, '\2') + saved(g));
    Staff st;
    st.init(100.0f, 'M');
    write("fuzz_firm_images", "staff", std::string(1, '\3') + saved(st));
    write("fuzz_firm_images", "roster", std::string(1, '\4') + saved(*hotel->staff_roster));
    Service sv{};
    sv.service = 2, sv.open_flag = 1, sv.cost = -1;
    write("fuzz_firm_images", "service", std::string(1, '\5') + saved(sv));
    write("fuzz_firm_images", "campaign", std::string(1, '\6') + saved(c));
    write("fuzz_firm_images", "campaigns", std::string(1, '\7') + saved(*hotel->campaigns));
    write("fuzz_firm_images", "pass", std::string(1, '\10') + saved(*hotel->get_pass(2)));
    staff_list.clear();
}

// Activity records as our writer saves them, for fuzz_activity_record: a
// stay of 0, 1 and 2 days and one of 418 days, each with codes logged.
void activity_records()
{
    for (const int16_t days : {int16_t{0}, int16_t{1}, int16_t{2}, int16_t{418}}) {
        ActivityRecord r;
        r.init(7, days);
        game_clock.day = 1;
        game_clock.minute = 0.0f;
        r.set(1);
        for (int32_t i = 0; i < 5; ++i) {
            game_clock.minute += 20.0f;
            r.set(2 + i);
        }
        r.pending_code = 3;
        const std::string path = g_out + "/record.tmp";
        {
            File out;
            out.create(path.c_str(), 0, 1);
            r.save(out);
        }
        std::ifstream in(path, std::ios::binary);
        write("fuzz_activity_record", "days" + std::to_string(days) + ".sav",
              std::string{std::istreambuf_iterator<char>(in), {}});
        std::remove(path.c_str());
    }
}

// Action stacks for fuzz_activity_action, as the guests of the stay and
// the room pastime tests carry them: a place byte (1: in its own room), the
// count of suspended actions, the current action and five suspended ones.
void action_stacks()
{
    struct Stack
    {
        const char* name;
        uint8_t in_room;
        std::vector<UnitAction> actions; // current first, then its parents, the nearest first
    };
    auto act = [](int32_t kind, int32_t target, int32_t step, int32_t value = 0) {
        UnitAction a;
        a.kind = kind;
        a.target = target;
        a.step = step;
        a.value = value;
        return a;
    };
    const Stack stacks[] = {
        {"arrival", 0, {act(6, 1, 1)}},
        {"desk_queue", 0, {act(6, 1, 3)}},
        {"room_trip", 0, {act(3, 1, 4), act(6, 1, 8)}},
        {"lift_ride", 0, {act(1, 2, 4), act(3, 1, 2), act(6, 1, 8)}},
        {"check_out", 1, {act(7, 1, 1)}},
        {"billing", 0, {act(7, 1, 9)}},
        {"own_room", 1, {act(16, 1, 3, 30)}},
        {"night", 1, {act(18, 1, 7, 60)}},
        {"lights", 1, {act(18, 1, 6, 60)}},
        {"clothes", 1, {act(5, 5, 1), act(18, 1, 5, 60)}},
        {"short_stay", 0, {act(10, 1, 2)}},
        {"walking_group", 0, {act(64, 0, 1), act(4, 0, 5)}},
        {"full_stack",
         1,
         {act(3, 0, 1), act(1, 1, 3), act(3, 1, 1), act(18, 1, 3), act(16, 1, 3), act(6, 1, 8)}},
        {"bad_step", 1, {act(16, 1, 99, 30)}},
        {"lift_up", 0, {act(1, 2, 1), act(3, 1, 2)}},
        {"stairs_up", 0, {act(2, 2, 1), act(1, 2, 3)}},
    };
    auto bytes_of = [](uint8_t in_room, const std::vector<UnitAction>& actions) {
        std::string b;
        b += static_cast<char>(in_room);
        b += static_cast<char>(actions.size() - 1);
        // Saved, the suspended ones go from the bottom of the stack up.
        const size_t parents = actions.size() - 1;
        for (size_t i = 0; i < 6; ++i) {
            UnitActionRecord r{};
            if (i == 0)
                to_record(actions[0], r);
            else if (i <= parents)
                to_record(actions[parents + 1 - i], r);
            b.append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        return b;
    };
    for (const Stack& s : stacks)
        write("fuzz_activity_action", std::string(s.name) + ".stack",
              bytes_of(s.in_room, s.actions));
    // Each pastime of the guest room under the own-room stay.
    for (int32_t kind : {11, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                         31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 63, 68, 69})
        write("fuzz_activity_action", "pastime" + std::to_string(kind) + ".stack",
              bytes_of(1, {act(kind, 1, 1, 10), act(16, 1, 3, 30)}));
    // The visits away from the room, by their targets in the hotel: its
    // floor (1), the facility (room 2), the service room (3), the hall (4);
    // and a stroll already on the pathway.
    for (const auto& [kind, target] : {std::pair{44, 2},
                                       {45, 1},
                                       {46, 2},
                                       {56, 3},
                                       {57, 3},
                                       {60, 1},
                                       {61, 1},
                                       {62, 1},
                                       {70, 4},
                                       {71, 4},
                                       {74, 4}})
        write("fuzz_activity_action", "away" + std::to_string(kind) + ".stack",
              bytes_of(0, {act(kind, target, 1, 30), act(16, 1, 3, 30)}));
    write("fuzz_activity_action", "stroll_on_path.stack",
          bytes_of(0, {act(62, 1, 21, 30), act(16, 1, 3, 30)}));
}

// A small game through the game's own save (groups with a freed number, a
// stair, a lift, a held message, an award list), and the hall of fame's
// file with one won game, as the first start writes it.
void save_games()
{
    install_save_services(&game_save_services);
    // The game's start makes its save folders and hall of fame in a user
    // folder of its own, removed afterwards.
    const std::string user = g_out + "/save_user/";
    fs::create_directories(user);
    std::snprintf(user_folder, sizeof user_folder, "%s", user.c_str());
    game.init_systems();
    game_clock.init(2009, 1, 1, 480.0f, 0, 360.0f, 1440.0f);
    world_view.reset(); // the cameras a started game has
    group_list.add_new("First", "FIRST", 1000.0f);
    group_list.add_new("Second", "SECOND", 2000.0f);
    group_list.add_new("Third", "THIRD", 3000.0f);
    group_list.array().remove(2);
    group_list.player_group_number = 3;
    stair_list.add_new();
    Lift* lift = lift_list.get(lift_list.add_new(3));
    lift->first_floor = lift->current_floor = 1;
    lift->last_floor = 3;
    auto held = std::make_unique<GameMessage>();
    held->set_text(1, "held");
    message_center.add(std::move(held));
    GameFile e;
    e.set_path(path_in("fuzz_savegame", "small.sav").c_str());
    e.set_name("small");
    if (!e.save())
        std::fprintf(stderr, "fuzz_seeds: the small save failed: %s\n", game_file_list.last_error);

    game.free_systems();

    path_in("fuzz_halloffame", "");
    std::snprintf(user_folder, sizeof user_folder, "%s/fuzz_halloffame/", g_out.c_str());
    HallOfFame hall;
    hall.reset();
    HallOfFameEntry won = HallOfFame::make_entry();
    won.score = 57.5f;
    hall.add_entry(won, 10, 15);
    hall.write();

    // Profiles from our writer: an empty one and one with keys and codes of
    // both kinds, the longest code among them.
    path_in("fuzz_profile", "");
    std::snprintf(user_folder, sizeof user_folder, "%s/fuzz_profile/", g_out.c_str());
    Profile prof;
    prof.init();
    prof.save("empty.dat");
    prof.medals = 3;
    prof.medals_used = 1;
    prof.campaign_start = 8;
    for (int32_t key : {5, 77})
        prof.award_keys.add(&key);
    for (const char* code : {"Lamp", "a_code_of_exactly_32_characters!"}) {
        const UnlockEntry e = UnlockEntry::make(code, UnlockEntry::kind_item);
        prof.unlocks.add(&e);
    }
    const UnlockEntry set = UnlockEntry::make("Lamp", UnlockEntry::kind_item_set);
    prof.extra_unlocks.add(&set);
    prof.save("full.dat");
    user_folder[0] = 0;

    // A chapter text of two pages, one with each kind of position line.
    write("fuzz_tutorial_text", "two_pages.txt",
          "\r\nPosition: 10, 20 (30, 40)\r\nWidth: 300 (280)\r\nA body\r\nof two lines\r\n"
          "~end~\r\n\r\nPosition: 5, 6\r\n\r\nWidth: 200\r\nOne line\r\n~end~\r\n~EOF~\r\n");
    fs::remove_all(user);
    install_save_services(nullptr);
}

// The saved rules behind the byte that picks them, as fuzz_message_saves
// reads them: an inbox with a shown and a queued message, the message
// centre holding one, an award list of five types with one award, the
// economy index and a message row.
void message_saves()
{
    auto saved = [](const auto& object) { return saved_image(object); };
    MessageInbox inbox;
    inbox.active = 1;
    auto shown = std::make_unique<Message>();
    shown->set_text(3, "shown");
    inbox.receive(std::move(shown), false);
    auto queued = std::make_unique<Message>();
    queued->set_text(8, "queued");
    queued->key1 = 4;
    inbox.receive(std::move(queued), true);
    write("fuzz_message_saves", "inbox", std::string(1, '\0') + saved(inbox));
    MessageCenter centre;
    centre.active = 1;
    auto held = std::make_unique<GameMessage>();
    held->set_text(17, "held");
    held->delay = 3;
    centre.add(std::move(held));
    write("fuzz_message_saves", "centre", std::string(1, '\1') + saved(centre));
    award_res.open();
    award_res.loaded = 1;
    for (int i = 0; i < 5; ++i)
        award_res.append(nullptr, 0, 0);
    AwardList awards;
    awards.init();
    awards.add(2);
    write("fuzz_message_saves", "awards", std::string(1, '\2') + saved(awards));
    awards.free();
    award_res.unload();
    EconomyIndex economy;
    write("fuzz_message_saves", "economy", std::string(1, '\3') + saved(economy));
    write("fuzz_message_saves", "row",
          std::string(1, '\4') + "ADVICE      FIRM    WEEK    BIWEEK     3   2");
}

// Layout text files from our own writer over the tables of
// FuzzLayoutFile.h: a firm's two layouts (one with a bath area), a furnished
// layout (a dyed lamp with its light settings, a picture, a chair in the
// area, a set of two chairs turned a quarter, a pool tile), the same without
// the light's height line, and truncations of each, mid-line and at a line.
void layout_files()
{
    fuzz::LayoutFileTables tables;
    Firm* firm = firm_list.get(firm_list.append(new Firm()));
    const auto item = [](Layout& l, int32_t def, int32_t x, int32_t y, int quarters,
                         int32_t area) -> Item* {
        std::unique_ptr<Item> t(ItemArray::create_item(def));
        if (!t)
            return nullptr;
        t->init(def);
        t->angle1 = static_cast<float>(quarters) * 1.5707964f;
        t->room_area = area;
        t->set_rect_fields(x, y, x, y);
        t->position = {static_cast<float>(x * 32 + 16), static_cast<float>(y * 32 + 16), 0.0f};
        return item_array.get(l.add_item(*t));
    };
    Layout& a = *layout_list.get(firm->new_layout(1));
    a.width = 6, a.height = 5, a.price = 80;
    a.set_name("Suite");
    LayoutArea probe;
    probe.init(a.number, 2);
    probe.set_rect(1, 1, 3, 3);
    a.add_area_copy(probe);
    Layout& b = *layout_list.get(firm->new_layout(1));
    b.width = 8, b.height = 8;
    LayoutFile f;
    std::string two;
    f.write_text(0, firm->number, 0, "two rooms", two);

    Layout& c = *layout_list.get(firm->new_layout(1));
    c.width = 16, c.height = 10;
    c.set_name("Pool suite");
    LayoutArea corner;
    corner.init(c.number, 2);
    corner.set_rect(10, 1, 14, 4);
    const int32_t area = c.add_area_copy(corner);
    if (auto* lamp = dynamic_cast<ItemLight*>(item(c, 3, 0, 2, 0, 0))) {
        lamp->set_brightness(0.5f);
        lamp->set_radius(100.0f);
        lamp->set_vertical_offset(3.0f);
        lamp->itemdye_apply(4);
    }
    if (auto* art = dynamic_cast<ItemPainting*>(item(c, 2, 0, 5, 0, 0))) {
        art->set_vertical_offset(-4.0f);
        art->set_texture(7, false);
    }
    item(c, 1, 12, 2, 0, area);
    ItemSet& templ = *item_set_array.get(item_set_array.add_set(1));
    templ.set_item(0, item_array.add_item(1));
    templ.set_item(1, item_array.add_item(1));
    templ.angle1 = 1.5707964f;
    templ.set_rect(5, 5, 5, 6);
    c.add_item_set(templ);
    c.add_pool_tiles(0, 3, 1, 8, 1, 15, 8);
    std::string furnished;
    f.write_text(0, firm->number, c.number, "furnished", furnished);
    std::string no_light_z = furnished;
    if (const size_t at = no_light_z.find("Item Light Z = "); at != std::string::npos)
        no_light_z.erase(at, no_light_z.find('\n', at) + 1 - at);

    const struct
    {
        const char* name;
        const std::string& text;
    } seeds[] = {{"two", two}, {"furnished", furnished}, {"no_light_z", no_light_z}};
    for (const auto& seed : seeds)
        for (char block : {'\0', '\1'}) {
            const std::string tag = std::string(seed.name) + (block ? "_b2" : "");
            const std::string& t = seed.text;
            write("fuzz_layout_file", tag, std::string(1, block) + t);
            write("fuzz_layout_file", tag + "_cut",
                  std::string(1, block) + t.substr(0, t.size() * 2 / 3));
            const size_t line = t.rfind('\n', t.size() / 2);
            write("fuzz_layout_file", tag + "_at_line",
                  std::string(1, block) + t.substr(0, line == std::string::npos ? 0 : line + 1));
        }
    firm_list.clear();
    layout_list.free();
    layout_area_list.free();
    item_set_array.clear();
    item_array.clear();
    pool_sys.free();
}

// Parts laid out as fuzz::split cuts them: a length before each but the last.
std::string parts_of(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i + 1 < parts.size()) {
            const uint32_t n = static_cast<uint32_t>(parts[i].size());
            out.append(reinterpret_cast<const char*>(&n), 4);
        }
        out += parts[i];
    }
    return out;
}

template <class T> std::string raw(const T& v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Firm file pairs from our own writer: the bare firm, and one fitted out
// with textures, items (a lamp among them), a set, a room and its layout;
// then the messages of a session between our client and server over them.
void firm_files()
{
    using namespace firm_exchange;
    fuzz::FirmFileTables tables;
    const int32_t n = fuzz::make_firm_file_firm();
    Firm* firm = firm_list.get(n);
    auto pair = [&](std::string& lay, std::string& frm) {
        FirmFile f;
        f.write_text(n, "seed", frm);
        LayoutFile l;
        l.write_text(0, n, 0, "Firm Layout", lay);
    };
    std::string bare_lay, bare_frm;
    pair(bare_lay, bare_frm);
    Floor* fl = firm->get_floor(1);
    fl->floor_texture = 1;
    firm->get_floor(2)->ceiling_texture = 2;
    for (int32_t def : {1, 2}) {
        std::unique_ptr<Item> t(ItemArray::create_item(def));
        t->init(def);
        t->floor = fl->number;
        t->set_rect_fields(def * 3, 4, def * 3, 4);
        fl->grid_point_to_world(def * 3 + 0.5f, 4.5f, t->position.x, t->position.y);
        fl->place_item(*t, false);
    }
    Layout& suite = *layout_list.get(firm->new_layout(1));
    suite.width = 4, suite.height = 4;
    suite.set_name("Suite");
    fl->add_room_from_layout(16, 16, 0.0f, suite.number);
    if (Pool* p = pool_sys.get(firm->get_floor(2)->get_or_create_pool())) {
        p->move_to(4, 0);
        p->add_tiles(2, 1, 4, 8, 11, 15);
        p->add_tiles(3, 200, 12, 16, 27, 23);
    }
    std::string full_lay, full_frm;
    pair(full_lay, full_frm);
    const std::string set_block = "--------- Set --------- \r\nSet Code = PAIR\r\nSet Pos = "
                                  "(10,10)\r\nSet Dir = 1\r\n\r\n";
    std::string with_set = full_frm;
    const std::string no_sets = "Set Number = 0 \r\n-----------------------\r\n\r\n";
    if (const size_t at = with_set.find(no_sets); at != std::string::npos)
        with_set.insert(at + no_sets.size(), set_block);
    write("fuzz_firm_file", "bare", parts_of({bare_lay, bare_frm}));
    write("fuzz_firm_file", "full", parts_of({full_lay, full_frm}));
    write("fuzz_firm_file", "set", parts_of({full_lay, with_set}));
    write("fuzz_firm_file", "cut", parts_of({full_lay, full_frm.substr(0, full_frm.size() / 2)}));

    auto entry = [](int32_t id, int32_t size, const std::string& name) {
        FileEntryHead h;
        h.name_length = static_cast<int16_t>(name.size() + 1);
        h.id = id, h.size = size;
        return raw(h) + name + std::string(1, '\0');
    };
    auto chunk = [](int32_t id, int32_t k, const std::string& data) {
        ChunkHead h;
        h.id = id, h.chunk = h.chunk_again = k, h.n = static_cast<int32_t>(data.size());
        return raw(h) + data;
    };
    auto chunks = [&](int32_t id, const std::string& data) {
        std::vector<std::string> out;
        for (size_t at = 0, k = 0; at < data.size(); at += 1024, ++k)
            out.push_back(chunk(id, static_cast<int32_t>(k), data.substr(at, 1024)));
        return out;
    };
    FirmAnswer answer;
    answer.town_row = 3, answer.place = 2;
    std::snprintf(answer.firm_type, sizeof answer.firm_type, "Duzav");
    std::vector<std::string> session = {
        entry(layout_id, static_cast<int32_t>(full_lay.size()), "TEMP\\DUZA_001.lay"),
        entry(firm_id, static_cast<int32_t>(full_frm.size()), "TEMP\\DUZA_001.frm")};
    for (const std::string& c : chunks(layout_id, full_lay))
        session.push_back(c);
    for (const std::string& c : chunks(firm_id, full_frm))
        session.push_back(c);
    session.push_back(raw(answer));
    session.resize(std::min<size_t>(session.size(), 8));
    write("fuzz_firm_exchange", "client", std::string(1, '\2') + parts_of(session));
    const std::string pack_data(1500, 'p');
    write("fuzz_firm_exchange", "client_pack",
          std::string(1, '\0') +
              parts_of({entry(7, 1500, "USERDATA\\p.res"), chunk(7, 0, pack_data.substr(0, 1024)),
                        chunk(7, 1, pack_data.substr(1024))}));
    ChunkRequest request;
    request.id = firm_id, request.first = 0, request.last = 9;
    write("fuzz_firm_exchange", "server",
          std::string(1, '\1') + parts_of({raw(ListRequest{}), raw(request), raw(FirmRequest{})}));
    fuzz::free_firm_file_world();
}

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "join") == 0)
        return join(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "tables") == 0) {
        g_out = fs::absolute(argv[2]).string();
        return table_seeds(fs::absolute(argv[3]).string());
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT | fuzz_seeds join OUT FILE... | "
                             "fuzz_seeds tables OUT PACK\n");
        return 2;
    }
    g_out = fs::absolute(argv[1]).string();
    saved_arrays();
    file_rows();
    settings();
    run_lengths();
    frames();
    planes();
    images();
    tables();
    definition_texts();
    sounds();
    help_and_sprites();
    texture_scripts();
    pixel_shaders();
    world_map();
    grounds();
    camera();
    scenarios();
    world_view_section();
    view_input_modes();
    fault_inputs();
    effect_tables();
    placed_sets_and_skies();
    floors();
    rooms();
    order_queues();
    units();
    firm_images();
    info_company();
    ground_images();
    town_images();
    opinion_images();
    message_saves();
    save_games();
    activity_records();
    action_stacks();
    layout_files();
    firm_files();
    return 0;
}
