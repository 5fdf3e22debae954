/*
 * Runs a mouse cursor against a recording device, with small shape, image and palette files built
 * in a temporary directory. The helpers write the file formats byte by byte, and the tests then
 * compare the pixels, hot spots and positions that reach the device. Further tests cover clipping,
 * hiding, damaged files, extreme numbers and the system cursor's show count. That count and the
 * engine device outlive a single test, so the fixture restores both. Shape numbers start at 1,
 * while the shapes array starts at 0.
 */
#include "en/Mousecr.h"

#include "en/Input.h"

#include "support/RecordingDevice.h"
#include "win32/MsgBox.h"

#include "ilib/ArchiveBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using archive_bytes::le32;

std::string le16(uint16_t v)
{
    std::string s(2, 0);
    std::memcpy(s.data(), &v, 2);
    return s;
}

// An 8-bit palettised image: width, height, then the pixels row after row.
std::string palettised(uint16_t w, uint16_t h, const std::vector<uint8_t>& pixels)
{
    return le16(w) + le16(h) + std::string(pixels.begin(), pixels.end());
}

std::string dds(int32_t w, int32_t h)
{
    // After the four-byte magic come header size, flags, height and width, with height first. The
    // zeros fill the header up to 4 + 124 = 128 bytes; no pixel data follows.
    std::string s = "DDS " + le32(124) + le32(0) + le32(h) + le32(w);
    return s + std::string(108, '\0');
}

// Colour i of the test palette.
uint32_t argb(int i)
{
    // Opaque, with the same red, green and blue that palette_file writes for entry i. Colour 9,
    // for example, is 0xFF09F604.
    return 0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2);
}

std::string palette_file()
{
    // Eight header bytes come before 256 colour triples, 776 bytes in all.
    std::string s = "PALHEAD!";
    for (int i = 0; i < 256; ++i)
        s += {char(i), char(255 - i), char(i / 2)};
    return s;
}

// One row of the shape table: 8 unread bytes, hot spot x and y, image position.
std::string shape_row(int hx, int hy, int32_t position)
{
    // Six characters and the terminator fit as long as each value prints in three characters,
    // which means -99 to 999. Only the six characters go into the row, making 8 + 6 + 4 = 18
    // bytes.
    char hot[8];
    std::snprintf(hot, sizeof hot, "%3d%3d", hx, hy);
    return "SHAPE---" + std::string(hot, 6) + le32(position);
}

std::string shape_table(const std::vector<std::string>& rows, int row_length = 18)
{
    return archive_bytes::db({{"SHAPE", 'C', row_length, 0}}, rows);
}

std::vector<uint8_t> oversized_pixels()
{
    std::vector<uint8_t> p;
    // The largest value is 39 + 3 * 34 = 141, so no pixel takes the transparent colour 255.
    // Neighbouring rows differ by 3, which shows up a row read from the wrong offset.
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 40; ++x)
            p.push_back(uint8_t((x + 3 * y) % 200));
    return p;
}

// The system cursor's show count, read by showing and hiding it once.
int system_count()
{
    // Showing returns the count after raising it, hence the subtraction; the hide that follows
    // restores it.
    const int count = plat::show_system_cursor(true) - 1;
    plat::show_system_cursor(false);
    return count;
}

void set_system_count(int count)
{
    // The count moves only by one per call, so it is stepped until it reaches the target.
    while (system_count() < count)
        plat::show_system_cursor(true);
    while (system_count() > count)
        plat::show_system_cursor(false);
}

uint32_t pixel(int x, int y)
{
    // Rows are cursor_side pixels apart in the device image, whatever the width of the shape.
    return recording_device.image[y * RecordingDevice::cursor_side + x];
}

class MousecrTest : public testing::Test
{
protected:
    void SetUp() override
    {
        install_recording_engine_device();
        write_files();
    }
    void TearDown() override
    {
        // The cursor is freed first, while the recording device is still installed, because
        // freeing gives back its own changes to the show count. Only then is the count forced to 0
        // for the next test.
        cursor.free();
        set_system_count(0);
        reset_engine_device();
    }

    // Shapes: 1 pointer 3 x 2, 2 busy 2 x 2, 3 oversized 40 x 35, 4 DDS
    // 64 x 16, 5 a record outside the file, 6 a 10 x 10 image holding only 20
    // pixels (last in the file, so a read past it leaves the buffer).
    void write_files(const std::string& table = "")
    {
        std::vector<std::string> records = {
            palettised(3, 2, {1, 2, 255, 3, 4, 5}),          palettised(2, 2, {9, 9, 9, 9}),
            palettised(40, 35, oversized_pixels()),          dds(64, 16),
            palettised(10, 10, std::vector<uint8_t>(20, 7)),
        };
        std::string images;
        std::vector<int32_t> at;
        for (const std::string& r : records) {
            // A shape's position is the offset of its four-byte length, not of its pixels. The
            // first record has 10 bytes, so the second position is 14.
            at.push_back(static_cast<int32_t>(images.size()));
            images += le32(static_cast<int32_t>(r.size())) + r;
        }
        dir.write("resource/i_cursor.res", images);
        dir.write("resource/pal_std.res", palette_file());
        // An empty argument selects the standard table. Its fifth row points far past the end of
        // the images, so the fifth record belongs to shape 6.
        dir.write("resource/cursor.res",
                  !table.empty() ? table
                                 : shape_table({shape_row(1, 1, at[0]), shape_row(5, 7, at[1]),
                                                shape_row(0, 0, at[2]), shape_row(2, 3, at[3]),
                                                shape_row(0, 0, 100000), shape_row(0, 0, at[4])}));
    }

    TempDir dir;
    // Lets the cursor find its relative resource paths. Declared after dir, it is undone before
    // the temporary directory goes away.
    ScopedChdir in_dir{dir.path()};
    Mousecr cursor;
};

TEST_F(MousecrTest, InitReadsTheShapesAndHandsThePointerThroughThePalette)
{
    ASSERT_EQ(cursor.init(2), 1);
    EXPECT_EQ(cursor.shape_count, 6);
    // The argument of init sets the number of slots, not of shapes.
    EXPECT_EQ(cursor.slots.size(), 2u);
    EXPECT_EQ(cursor.shapes[1].hot_x, 5);
    EXPECT_EQ(cursor.shapes[1].hot_y, 7);
    // Four bytes of width and height plus 3 * 2 pixels.
    EXPECT_EQ(cursor.shapes[0].image_size, 10);

    cursor.set_shape(1);
    EXPECT_EQ(recording_device.image_sets, 1);
    EXPECT_EQ(recording_device.hot_x, 1);
    EXPECT_EQ(recording_device.hot_y, 1);
    EXPECT_EQ(cursor.width, 3);
    EXPECT_EQ(cursor.height, 2);
    EXPECT_EQ(pixel(0, 0), argb(1));
    EXPECT_EQ(pixel(1, 0), argb(2));
    EXPECT_EQ(pixel(2, 0), 0u) << "colour 255 is transparent";
    EXPECT_EQ(pixel(0, 1), argb(3));
    EXPECT_EQ(pixel(2, 1), argb(5));
    // Outside the 3 x 2 image the surface stays transparent.
    EXPECT_EQ(pixel(3, 0), 0u);
    EXPECT_EQ(pixel(0, 2), 0u);
}

TEST_F(MousecrTest, BusyShapeKeepsTheHotSpotWhereThePointerIs)
{
    ASSERT_EQ(cursor.init(1), 1);
    cursor.set_shape(1);
    cursor.set_pos(100, 100);
    EXPECT_EQ(recording_device.x, 100);
    EXPECT_EQ(recording_device.y, 100);
    // The edges are inclusive: left is 100 - 1 = 99 and right is 99 + 3 - 1 = 101.
    EXPECT_EQ(cursor.left, 99);
    EXPECT_EQ(cursor.right, 101);

    cursor.set_shape(2);
    EXPECT_EQ(cursor.shape, 2);
    // The pointer stays at 100, 100 and the rectangle moves to the new hot spot: left 100 - 5 =
    // 95, top 100 - 7 = 93, bottom 93 + 2 - 1 = 94.
    EXPECT_EQ(cursor.left, 95);
    EXPECT_EQ(cursor.top, 93);
    EXPECT_EQ(cursor.bottom, 94);
    EXPECT_EQ(recording_device.hot_x, 5);
    EXPECT_EQ(recording_device.hot_y, 7);
    EXPECT_EQ(recording_device.x, 100);
    EXPECT_EQ(recording_device.y, 100);
    EXPECT_TRUE(recording_device.shown);
    EXPECT_EQ(pixel(1, 1), argb(9));
    EXPECT_EQ(pixel(2, 0), 0u) << "the larger pointer before it is cleared away";
}

TEST_F(MousecrTest, ImagesLargerThanTheSurfaceAreClipped)
{
    ASSERT_EQ(cursor.init(1), 1);
    cursor.set_shape(3);
    // The cursor keeps the full size of the image although only 32 x 32 pixels are drawn.
    EXPECT_EQ(cursor.width, 40);
    EXPECT_EQ(cursor.height, 35);
    // Source rows are 40 pixels long. Stepping by the 32 drawn pixels would shift every row after
    // the first.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(pixel(x, y), argb((x + 3 * y) % 200)) << x << "," << y;

    // DDS: only the surface's part is loaded.
    cursor.set_shape(4);
    EXPECT_EQ(cursor.width, 64);
    EXPECT_EQ(cursor.height, 16);
    EXPECT_EQ(recording_device.dds_loads, 1);
    // Each side is limited on its own: 64 is cut to 32, while 16 stays.
    EXPECT_EQ(recording_device.dds_width, 32);
    EXPECT_EQ(recording_device.dds_height, 16);
    EXPECT_EQ(recording_device.image_sets, 2);
}

TEST_F(MousecrTest, ImagesThatDoNotHoldTheirPixelsDrawOnlyWhatTheyHold)
{
    ASSERT_EQ(cursor.init(1), 1);
    cursor.set_shape(6);
    EXPECT_EQ(cursor.width, 10);
    // Twenty pixels fill two rows of ten, so 9, 1 is the last one held and 0, 2 the first one
    // missing.
    EXPECT_EQ(pixel(9, 1), argb(7));
    EXPECT_EQ(pixel(0, 2), 0u);

    // A record outside the file gives a shape without image: moves do nothing.
    cursor.set_shape(5);
    EXPECT_EQ(cursor.image, nullptr);
    const int moves = recording_device.moves;
    cursor.set_pos(10, 10);
    EXPECT_EQ(recording_device.moves, moves);
}

TEST_F(MousecrTest, ShapeSelection)
{
    cursor.set_shape(1); // not initialised
    EXPECT_EQ(cursor.shape, 0);
    ASSERT_EQ(cursor.init(1), 1);
    cursor.set_shape(1);
    // 7 is one past the six shapes, and 0 and -2 name none. Each leaves the current shape
    // selected.
    for (int n : {7, 0, -2}) {
        SCOPED_TRACE(n);
        cursor.set_shape(n);
        EXPECT_EQ(cursor.shape, 1);
    }
    const int sets = recording_device.image_sets;
    cursor.select_shape(1);
    EXPECT_EQ(recording_device.image_sets, sets) << "the current shape again does nothing";
    // select_shape accepts the 0 that set_shape refused. It leaves no shape selected, and moves
    // then no longer reach the device.
    cursor.select_shape(0);
    EXPECT_EQ(cursor.shape, 0);
    const int moves = recording_device.moves;
    cursor.set_pos(3, 3);
    EXPECT_EQ(recording_device.moves, moves);

    // The default shape, re-selected when it is current.
    const std::string img = palettised(1, 1, {42});
    const auto* bytes = reinterpret_cast<const uint8_t*>(img.data());
    cursor.set_default_shape(bytes, 0, 0);
    cursor.set_shape(-1);
    EXPECT_EQ(pixel(0, 0), argb(42));
    const std::string other = palettised(1, 1, {43});
    // The default shape (-1) is current, so the new image is drawn at once, without another
    // set_shape.
    cursor.set_default_shape(reinterpret_cast<const uint8_t*>(other.data()), 0, 0);
    EXPECT_EQ(pixel(0, 0), argb(43));
}

TEST_F(MousecrTest, HiddenExclusionWindowedAndClip)
{
    ASSERT_EQ(cursor.init(1), 1);
    cursor.set_shape(1);
    cursor.hidden = 1;
    cursor.set_pos(20, 20);
    EXPECT_FALSE(recording_device.shown);
    cursor.hidden = 0;
    cursor.set_pos(20, 20);
    EXPECT_TRUE(recording_device.shown);

    cursor.exclusion_active = 1;
    // The corner 21, 20 is exactly the lower right pixel of the pointer at 20, 20, so hiding here
    // depends on inclusive borders. At 10, 10 the pointer covers 9 to 11 and is clear of the area.
    cursor.excl_left = 21, cursor.excl_top = 20;
    cursor.excl_right = cursor.excl_bottom = 30;
    cursor.set_pos(20, 20); // rectangle 19..21 touches the border
    EXPECT_FALSE(recording_device.shown);
    cursor.set_pos(10, 10);
    EXPECT_TRUE(recording_device.shown);
    cursor.exclusion_active = 0;

    recording_device.windowed = true;
    cursor.set_pos(50, 60);
    EXPECT_EQ(recording_device.x, 10) << "a window leaves the device cursor where it is";
    EXPECT_TRUE(recording_device.shown);
    recording_device.windowed = false;

    cursor.set_clip_rect(10, 10, 50, 50);
    cursor.set_clip_active(1);
    cursor.set_pos(0, 100);
    // 0, 100 is held inside 10 to 50 on both axes and becomes 10, 50.
    EXPECT_EQ(recording_device.x, 10);
    EXPECT_EQ(recording_device.y, 50);
    cursor.set_pos(30, 20);
    // The box spans the positions after clipping since clipping was switched on: 10, 50 and 30, 20
    // give 10 to 30 across and 20 to 50 down.
    EXPECT_EQ(cursor.clip_box_left, 10);
    EXPECT_EQ(cursor.clip_box_top, 20);
    EXPECT_EQ(cursor.clip_box_right, 30);
    EXPECT_EQ(cursor.clip_box_bottom, 50);
    cursor.set_clip_active(0);
    EXPECT_EQ(cursor.clip_started, 0);
}

TEST_F(MousecrTest, SystemCursorCountComesBackAfterFree)
{
    struct Case
    {
        bool windowed;
        int32_t count_before, balance;
    };
    // Full screen lowers the count to -1 and a window raises it to 0; the balance is the change
    // made. From 1 in full screen that is -2, from -2 in a window it is 2.
    const Case cases[] = {
        {false, 0, -1},
        {false, 1, -2},
        {true, -1, 1},
        {true, -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowed << " " << c.count_before);
        recording_device.windowed = c.windowed;
        set_system_count(c.count_before);
        ASSERT_EQ(cursor.init(1), 1);
        EXPECT_EQ(cursor.balance, c.balance);
        ASSERT_EQ(cursor.init(1), 1); // re-initialisation frees first
        // Without freeing first, the second init would find the count already adjusted and note a
        // balance of 0, and the old count would be lost.
        EXPECT_EQ(cursor.balance, c.balance);
        cursor.free();
        EXPECT_EQ(system_count(), c.count_before);
        EXPECT_FALSE(recording_device.shown);
    }
}

TEST_F(MousecrTest, BadFilesFailTheInitCleanly)
{
    struct Case
    {
        const char* what;
        const char* file;
        std::string bytes;
    };
    // The 14-byte row ends after the hot spot and has no image position. The palette of 100 bytes
    // falls short of its 776.
    const Case cases[] = {
        {"not a table", "resource/cursor.res", "garbage"},
        {"rows too short", "resource/cursor.res", shape_table({"SHAPE---  1  1"}, 14)},
        {"short palette", "resource/pal_std.res", std::string(100, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the good files back first, so each case has just one bad file.
        write_files();
        dir.write(c.file, c.bytes);
        EXPECT_EQ(cursor.init(1), 0);
        EXPECT_EQ(cursor.initialised, 0);
        EXPECT_EQ(cursor.shapes, nullptr);
        cursor.set_shape(1);
        EXPECT_EQ(cursor.shape, 0);
        // A failed init must leave the system cursor's show count as it was.
        EXPECT_EQ(system_count(), 0);
    }
}

// The first shape whose image the file does not hold whole, for the start
// to report; a shape that is whole everywhere gives 0.
TEST_F(MousecrTest, DamagedShapeNamesTheFirstShapeWithoutAWholeImage)
{
    ASSERT_EQ(cursor.init(1), 1);
    // Shape 6 is damaged as well, but the lowest number is reported.
    EXPECT_EQ(cursor.damaged_shape(), 5) << "its record lies outside the file";

    struct Case
    {
        const char* what;
        std::string record;
        int damaged;
    };
    // Whole means different things: palettised data needs 4 bytes plus every pixel, so 3 x 3 needs
    // 13 and has 7. A DDS passes with its header alone. Cut to 12 bytes, it ends before its height
    // and width.
    const Case cases[] = {
        {"palettised and whole", palettised(2, 2, {1, 2, 3, 4}), 0},
        {"DDS header whole", dds(8, 8), 0},
        {"pixels cut short", palettised(3, 3, {1, 2, 3}), 2},
        {"no width and height", std::string(2, '\1'), 2},
        {"DDS header cut short", dds(8, 8).substr(0, 12), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = palettised(1, 1, {1});
        const std::string images = le32(static_cast<int32_t>(first.size())) + first +
                                   le32(static_cast<int32_t>(c.record.size())) + c.record;
        // The intact first record has 5 bytes, so the tested one starts at 5 + 4 = 9 and is
        // reported as shape 2.
        write_files(shape_table(
            {shape_row(0, 0, 0), shape_row(0, 0, static_cast<int32_t>(first.size()) + 4)}));
        dir.write("resource/i_cursor.res", images);
        ASSERT_EQ(cursor.init(1), 1);
        EXPECT_EQ(cursor.damaged_shape(), c.damaged);
    }
    cursor.free();
    EXPECT_EQ(cursor.damaged_shape(), 0) << "no shapes, nothing damaged";
}

TEST_F(MousecrTest, OverlapsAndSlots)
{
    cursor.left = 10, cursor.top = 10, cursor.right = 20, cursor.bottom = 20;
    // The edges are inclusive, so sharing the single point 20, 20 is an overlap, while starting at
    // 21 or ending at 9 is not.
    EXPECT_TRUE(cursor.overlaps(20, 20, 30, 30));
    EXPECT_TRUE(cursor.overlaps(0, 0, 100, 100));
    EXPECT_TRUE(cursor.overlaps(12, 12, 13, 13));
    EXPECT_FALSE(cursor.overlaps(21, 10, 30, 20));
    EXPECT_FALSE(cursor.overlaps(10, 0, 20, 9));

    ASSERT_EQ(cursor.init(3), 1);
    for (int i = 0; i < 3; ++i)
        cursor.slots[i].value = int16_t(i + 1);
    // The first slot goes to the end and the others move up: 1, 2, 3 becomes 2, 3, 1.
    cursor.rotate_slots();
    EXPECT_EQ(cursor.slots[0].value, 2);
    EXPECT_EQ(cursor.slots[1].value, 3);
    EXPECT_EQ(cursor.slots[2].value, 1);
}

using MousecrDeathTest = MousecrTest;

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST_F(MousecrDeathTest, MissingFileEndsTheProgram)
{
    std::remove((dir / "resource/i_cursor.res").c_str());
    // The init runs in a child process, so its exit with code 254 does not end the test run.
    EXPECT_EXIT(cursor.init(1), testing::ExitedWithCode(254), "");
}

TEST_F(MousecrTest, InputHidingAndShowingReachTheCursorAtTheMousePosition)
{
    static const uint8_t image[4] = {};
    // This test works on the global cursor and the global input, not on the fixture's cursor.
    mousecr.image = image; // a shape is selected, so moves reach the device
    input.x = 100, input.y = 50;
    input.origin_x = 7, input.origin_y = 3;

    input.hide_cursor();
    EXPECT_EQ(mousecr.hidden, 1);
    EXPECT_FALSE(recording_device.shown);

    input.show_cursor();
    EXPECT_EQ(mousecr.hidden, 0);
    EXPECT_TRUE(recording_device.shown);
    // The position is the mouse position plus the origin: 100 + 7 and 50 + 3.
    EXPECT_EQ(recording_device.x, 107) << "the hot spot goes to the mouse position";
    EXPECT_EQ(recording_device.y, 53);

    // These globals outlast the test, so the image pointer and the origin are cleared for those
    // that follow.
    mousecr.image = nullptr;
    input.origin_x = input.origin_y = 0;
}

TEST_F(MousecrTest, TheDemoPackHoldsEveryShapeTheGameSelects)
{
    // Changes into the pack for this scope only; init then reads the pack's files by the same
    // relative paths.
    ScopedChdir in_pack{TAVRIN_DEMO_PACK_DIR};
    ASSERT_EQ(cursor.init(1), 1);
    ASSERT_GE(cursor.shape_count, Mousecr::shape_last_tool);
    for (int n = Mousecr::shape_pointer; n <= Mousecr::shape_last_tool; ++n) {
        SCOPED_TRACE(n);
        const int sets = recording_device.image_sets;
        cursor.set_shape(n);
        EXPECT_EQ(cursor.shape, n);
        EXPECT_GT(cursor.width, 0);
        EXPECT_GT(cursor.height, 0);
        EXPECT_LE(cursor.width, Mousecr::surface_size);
        // Each selection has to send exactly one new image to the device.
        EXPECT_EQ(recording_device.image_sets, sets + 1);
        EXPECT_GE(cursor.hot_x, 0);
        EXPECT_LT(cursor.hot_x, cursor.width) << "the hot spot lies on the image";
        EXPECT_LT(cursor.hot_y, cursor.height);
    }
}

TEST_F(MousecrTest, ExtremeTablesAndPositionsStayWithinThirtyTwoBits)
{
    // A DDS claiming the largest sizes, hot spots at both ends of their
    // fields, and image positions at both ends of 32 bits.
    const std::string records[] = {dds(INT32_MAX, INT32_MAX), palettised(3, 2, {1, 2, 3, 4, 5, 6})};
    std::string images;
    for (const std::string& r : records)
        images += le32(static_cast<int32_t>(r.size())) + r;
    const int32_t second = static_cast<int32_t>(records[0].size()) + 4;
    // -99 and 999 are the widest values a three-character field holds. Rows 2 and 4 point outside
    // the file and hold no image, which leaves shapes 1 and 3 for the moves below.
    write_files(shape_table({shape_row(-99, 999, 0), shape_row(0, 0, INT32_MIN),
                             shape_row(999, -99, second), shape_row(0, 0, INT32_MAX)}));
    dir.write("resource/i_cursor.res", images);
    ASSERT_EQ(cursor.init(1), 1);
    ASSERT_EQ(cursor.shape_count, 4);
    EXPECT_EQ(cursor.shapes[1].image, nullptr) << "a position before the file holds no image";
    EXPECT_EQ(cursor.shapes[3].image, nullptr);

    const int32_t positions[][2] = {
        {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {0, 0}, {INT32_MIN, INT32_MAX}};
    for (int shape : {1, 3}) {
        cursor.set_shape(shape);
        for (const auto& p : positions) {
            SCOPED_TRACE(testing::Message() << shape << ": " << p[0] << ", " << p[1]);
            // Subtracting the hot spot can pass the 32-bit range: shape 1 at INT32_MAX gives
            // INT32_MAX + 99, and shape 3 at INT32_MIN gives INT32_MIN - 999. The edges must stay
            // in order all the same.
            cursor.set_pos(p[0], p[1]);
            EXPECT_LE(cursor.left, cursor.right);
            EXPECT_LE(cursor.top, cursor.bottom);
            // Changing the shape works out the rectangle again around the extreme position, this
            // time with the opposite hot spot.
            cursor.set_shape(shape == 1 ? 3 : 1); // the pointer kept across a change
            cursor.set_shape(shape);
        }
    }
}

} // namespace
