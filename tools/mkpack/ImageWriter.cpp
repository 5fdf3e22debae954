/*
 * Turns a text recipe into 32-bit TGA files and, for atlases, rows naming their rectangles.
 * image_command sets the face folder, then read_recipe walks the lines in order, painting straight
 * into the pixels of the newest image. Order therefore matters: an image line first, then its one
 * kind line, then rectangles, then the pictograms that look those rectangles up by name. The whole
 * recipe is parsed before the first texture is written, and a bad line ends the program through
 * fail.
 */
#include "ImageWriter.h"

#include "MkpackIo.h"
#include "Pictogram.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace mkpack {

namespace {

// Kept after painting so that a later draw line can find the picture by name; the colour is what a
// disabled pictogram fades towards.
struct Rect
{
    std::string name;
    int left, top, right, bottom;
    uint32_t colour;
};

// The pixels are 0xAARRGGBB, row 0 on top, width * height of them. Only atlas rectangles fill rows
// and rects, one entry in each per rectangle.
struct Image
{
    std::string name, folder;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    std::vector<std::string> rows; // an atlas's bitmap rows
    std::vector<Rect> rects;
};

// The text pictograms' face folder, from the command line.
std::string face_folder;

uint32_t read_colour(std::istringstream& in, const std::string& line)
{
    // A line that ends early leaves -1 in the missing places, which the range check below refuses.
    int c[4] = {-1, -1, -1, -1};
    in >> c[0] >> c[1] >> c[2] >> c[3];
    for (int v : c)
        if (v < 0 || v > 255)
            fail("a colour wants four values 0..255: " + line);
    // The recipe's r g b a order becomes alpha on top: 255 128 0 255 gives 0xFFFF8000.
    return uint32_t(c[3]) << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
}

// Takes the next number of the line, both bounds allowed. Callers read fields strictly in recipe
// order, as the stream position is the only record of what has been used.
int read_int(std::istringstream& in, const std::string& line, int low, int high)
{
    int v = low - 1;
    if (!(in >> v) || v < low || v > high)
        fail("a number out of " + std::to_string(low) + ".." + std::to_string(high) + ": " + line);
    return v;
}

void fill(Image& im, uint32_t c)
{
    std::fill(im.pixels.begin(), im.pixels.end(), c);
}

void kind_line(Image& im, const std::string& kind, std::istringstream& in, const std::string& l)
{
    const int w = im.width, h = im.height;
    if (kind == "solid") {
        fill(im, read_colour(in, l));
    } else if (kind == "frame") {
        const uint32_t edge = read_colour(in, l);
        const int border = read_int(in, l, 0, std::min(w, h));
        const uint32_t inside = read_colour(in, l);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // With width 10 and border 2 the edge columns are 0, 1, 8 and 9. Border 0 draws no
                // edge, and a border of half the smaller side or more leaves no inside.
                const bool on_edge = x < border || y < border || x >= w - border || y >= h - border;
                im.pixels[size_t(y) * size_t(w) + size_t(x)] = on_edge ? edge : inside;
            }
    } else if (kind == "checker") {
        // At least 1, because the cell size divides below. With cell 8, pixel (8, 0) sums to 1 and
        // takes the second colour, (8, 8) sums to 2 and takes the first.
        const int cell = read_int(in, l, 1, 4096);
        const uint32_t a = read_colour(in, l), b = read_colour(in, l);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                im.pixels[size_t(y) * size_t(w) + size_t(x)] = ((x / cell + y / cell) % 2) ? b : a;
    } else if (kind == "gradient") {
        const uint32_t top = read_colour(in, l), bottom = read_colour(in, l);
        for (int y = 0; y < h; ++y) {
            uint32_t c = 0;
            for (int s = 0; s < 32; s += 8) {
                const int a = int((top >> s) & 0xFF), b = int((bottom >> s) & 0xFF);
                // Signed arithmetic lets a channel fall as well as rise. From 0 to 200 over 5
                // rows, row 1 gets 50 and the last row exactly 200; a single row keeps the top
                // colour and avoids dividing by zero.
                const int v = h > 1 ? a + (b - a) * y / (h - 1) : a;
                c |= uint32_t(v) << s;
            }
            std::fill_n(im.pixels.begin() + ptrdiff_t(y) * w, w, c);
        }
    } else if (kind == "noise") {
        uint32_t seed = uint32_t(read_int(in, l, 0, 0x7FFFFFFF));
        const uint32_t a = read_colour(in, l), b = read_colour(in, l);
        for (uint32_t& p : im.pixels) {
            seed = seed * 22695477u + 1u; // fixed seeds: the same bytes every build
            // Bit 16 decides, since the lowest bit of this generator merely alternates from one
            // step to the next.
            p = (seed >> 16) & 1 ? b : a;
        }
    } else if (kind == "atlas") {
        fill(im, read_colour(in, l));
    } else {
        fail("unknown image kind: " + l);
    }
}

void rect_line(Image& im, std::istringstream& in, const std::string& l)
{
    std::string name;
    in >> name;
    if (name.empty() || name.size() > 64)
        fail("a rectangle's name wants 1 to 64 characters: " + l);
    const int left = read_int(in, l, 0, im.width), top = read_int(in, l, 0, im.height);
    // Starting at left + 1 refuses empty rectangles; a left equal to the width passes above but
    // leaves no valid right here.
    const int right = read_int(in, l, left + 1, im.width);
    const int bottom = read_int(in, l, top + 1, im.height);
    const uint32_t c = read_colour(in, l);
    for (int y = top; y < bottom; ++y)
        std::fill_n(im.pixels.begin() + ptrdiff_t(y) * im.width + left, right - left, c);
    im.rows.push_back(name + "|" + im.name + "|" + std::to_string(left) + "|" +
                      std::to_string(top) + "|" + std::to_string(right) + "|" +
                      std::to_string(bottom));
    im.rects.push_back({name, left, top, right, bottom, c});
}

// Halfway from the colour to the background: a disabled picture's look.
uint32_t faded(uint32_t colour, uint32_t background)
{
    // The picture's alpha is kept and only the three colour channels are averaged: 200 over 100
    // gives 150.
    uint32_t out = colour & 0xFF000000u;
    for (int s = 0; s < 24; s += 8)
        out |= ((((colour >> s) & 0xFF) + ((background >> s) & 0xFF)) / 2) << s;
    return out;
}

// "draw <picture> <colour> <shape>": the shape over the picture and its
// state pictures, faded on the disabled one.
void draw_line(Image& im, std::istringstream& in, const std::string& l)
{
    std::string picture;
    in >> picture;
    const uint32_t colour = read_colour(in, l);
    std::string shape;
    // The rest of the line, spaces included, goes to the pictogram code as one string.
    std::getline(in >> std::ws, shape);
    bool any = false;
    for (const Rect& r : im.rects) {
        // The suffix must match whole: "OK" also reaches "OK_TD" but not "OK2" or "OK_TDX".
        const bool state =
            r.name.size() > picture.size() && r.name.compare(0, picture.size(), picture) == 0 &&
            (r.name.substr(picture.size()) == "_T" || r.name.substr(picture.size()) == "_TO" ||
             r.name.substr(picture.size()) == "_TH" || r.name.substr(picture.size()) == "_TD");
        if (r.name != picture && !state)
            continue;
        any = true;
        // Judged by the rectangle's own name, so a draw line that names a "_TD" picture directly
        // is faded too.
        const bool disabled = r.name.size() >= 3 && r.name.substr(r.name.size() - 3) == "_TD";
        Canvas canvas{im.pixels, im.width, r.left, r.top, r.right, r.bottom};
        draw_pictogram(canvas, disabled ? faded(colour, r.colour) : colour, shape, face_folder);
    }
    if (!any)
        fail("a pictogram of no picture of the atlas: " + l);
}

std::vector<Image> read_recipe(const std::string& text)
{
    std::vector<Image> images;
    bool kind_given = false, is_atlas = false;
    for (const std::string& l : content_lines(text)) {
        std::istringstream in(l);
        std::string word;
        in >> word;
        if (word == "image") {
            Image im;
            // A name in double quotes may hold spaces.
            in >> std::quoted(im.name) >> im.folder;
            im.width = read_int(in, l, 1, 4096);
            im.height = read_int(in, l, 1, 4096);
            if (im.name.empty() || im.name.size() > 64)
                fail("an image's name wants 1 to 64 characters: " + l);
            // Transparent black until a kind line paints it.
            im.pixels.assign(size_t(im.width) * size_t(im.height), 0);
            images.push_back(std::move(im));
            // Each image starts without a kind, so an earlier atlas does not let rectangles into
            // the next image.
            kind_given = is_atlas = false;
        } else if (images.empty()) {
            fail("a line before the first image: " + l);
        } else if (word == "rect") {
            if (!is_atlas)
                fail("a rectangle outside an atlas: " + l);
            rect_line(images.back(), in, l);
        } else if (word == "draw") {
            if (!is_atlas)
                fail("a pictogram outside an atlas: " + l);
            draw_line(images.back(), in, l);
        } else {
            if (kind_given)
                fail("an image takes one kind: " + l);
            kind_line(images.back(), word, in, l);
            kind_given = true;
            is_atlas = word == "atlas";
        }
    }
    return images;
}

} // namespace

std::string tga_image(const std::vector<uint32_t>& argb, int width, int height)
{
    std::string out(18, '\0');
    out[2] = 2; // uncompressed true colour
    // Sizes are 16-bit little-endian: 4096 is stored as the bytes 0 and 16.
    out[12] = char(width & 0xFF);
    out[13] = char(width >> 8);
    out[14] = char(height & 0xFF);
    out[15] = char(height >> 8);
    out[16] = 32;
    out[17] = 0x28; // 8 alpha bits, top-left origin
    out.reserve(out.size() + argb.size() * 4);
    for (uint32_t p : argb) {
        // The file wants blue, green, red, alpha, the ARGB value from its lowest byte up.
        out += char(p & 0xFF);
        out += char((p >> 8) & 0xFF);
        out += char((p >> 16) & 0xFF);
        out += char(p >> 24);
    }
    return out;
}

} // namespace mkpack

int image_command(int argc, char** argv)
{
    using namespace mkpack;
    // A trailing "--faces <folder>" names the faces of text pictograms.
    if (argc >= 6 && std::string(argv[argc - 2]) == "--faces") {
        // Must be set before read_recipe, which draws text pictograms while parsing. Dropping the
        // two arguments lets the count below treat both forms alike.
        face_folder = argv[argc - 1];
        argc -= 2;
    }
    if (argc != 4 && argc != 5)
        fail("usage: mkpack image <recipe> <install folder> [<bitmap rows file>] "
             "[--faces <folder>]");
    const std::filesystem::path install = argv[3];
    for (const Image& im : read_recipe(read_file(argv[2]))) {
        std::string folder = im.folder;
        // Recipes may write folders with backslashes; forward slashes work as separators on every
        // platform.
        std::replace(folder.begin(), folder.end(), '\\', '/');
        const std::filesystem::path dir = install / folder;
        std::filesystem::create_directories(dir);
        write_file((dir / (im.name + ".tga")).string(), tga_image(im.pixels, im.width, im.height));
        if (im.rows.empty())
            continue;
        if (argc != 5)
            fail("an atlas wants a bitmap rows file: " + im.name);
        // Appending lets several atlases and several runs share one rows file, so repeating a run
        // adds its rows again.
        std::ofstream rows(argv[4], std::ios::binary | std::ios::app);
        for (const std::string& r : im.rows)
            rows << r << "\n";
        if (!rows)
            fail(std::string("cannot write ") + argv[4]);
    }
    return 0;
}
