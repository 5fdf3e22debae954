// Sprite definitions: reading the sprite text, finishing the tables, the
// frame choice and the quads of a build.
#include "en3d/SpriteDef.h"

#include "en3d/Color.h"
#include "en3d/Plane.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VecMathSeams.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Folds only A to Z, whatever the locale; other bytes have to match exactly.
int lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Compares without regard to case. A shorter string fails at its terminator, which differs from
// the other's next character, so neither is read past its end.
bool same(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b)))
            return false;
        if (!*a)
            return true;
    }
}

// Writes up to index n, so out needs room for n + 1 characters. Longer input is cut and still
// terminated.
void copy_cut(char* out, const char* in, size_t n)
{
    std::strncpy(out, in ? in : "", n);
    out[n] = 0;
}

// The next token as an argument: "" at the end of the text.
const char* arg(Filetxt& text)
{
    const char* t = text.token(1);
    return t ? t : "";
}

// Text that is no number reads as 0, and a value beyond 16 bits wraps: 70000 becomes 4464.
int16_t arg16(Filetxt& text)
{
    return static_cast<int16_t>(std::atoi(arg(text)));
}

// The rest of the current line, at most n characters; the cursor goes on
// to the next line.
std::string rest_of_line(Filetxt& text, size_t n)
{
    std::string out;
    char* c = text.cursor;
    if (!c)
        return out;
    // The loop runs to the end of the line even when out is full, so the surplus is dropped and
    // not read as further tokens.
    while (*c != '\r' && *c != Filetxt::end_mark) {
        if (out.size() < n)
            out.push_back(*c);
        ++c;
    }
    text.cursor = c;
    text.next_line();
    return out;
}

void skip_comment(Filetxt& text)
{
    // The token is consumed; the rest of its line goes with it, unless the
    // token ended the line already.
    char* c = text.cursor;
    if (c && (*c == '\r' || *c == Filetxt::end_mark))
        return;
    text.next_line();
}

SpriteAnimation default_animation()
{
    SpriteAnimation a{};
    // Number 0 sorts ahead of the named animations, whose numbers start at 1.
    a.number = 0;
    a.duration = 1000;
    a.loop = 1;
    return a;
}

// The part order: animation, direction, then time when both have one, else
// linear frame when both have one, else equal; then sub-frame.
bool part_before(const SpritePart& a, const SpritePart& b)
{
    if (a.animation != b.animation)
        return a.animation < b.animation;
    if (a.direction != b.direction)
        return a.direction < b.direction;
    // Mixed timings can form a circle. Take A with time 10 and sub-frame 0, B with linear frame 3
    // and sub-frame 1, C with time 5 and sub-frame 2: A precedes B and B precedes C by sub-frame,
    // yet C precedes A by time. That rules out std::sort, which needs a strict weak ordering.
    if (a.time != -1 && b.time != -1) {
        if (a.time != b.time)
            return a.time < b.time;
    } else if (a.linear_frame != -1 && b.linear_frame != -1) {
        if (a.linear_frame != b.linear_frame)
            return a.linear_frame < b.linear_frame;
    }
    return a.sub_frame < b.sub_frame;
}

// A stable merge sort that stays inside its ranges even though the part
// order is not a strict ordering across mixed timings.
template <class T, class Less> void merge_sort(std::vector<T>& v, Less less)
{
    std::vector<T> buffer(v.size());
    // Works bottom-up: 5 elements are merged in runs of 1, then 2, then 4. A tail without a
    // partner has mid equal to hi and is just copied. On a tie std::merge takes from the left run,
    // which keeps equal elements in order.
    for (size_t width = 1; width < v.size(); width *= 2) {
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, v.size());
            const size_t hi = std::min(lo + 2 * width, v.size());
            std::merge(v.begin() + static_cast<std::ptrdiff_t>(lo),
                       v.begin() + static_cast<std::ptrdiff_t>(mid),
                       v.begin() + static_cast<std::ptrdiff_t>(mid),
                       v.begin() + static_cast<std::ptrdiff_t>(hi),
                       buffer.begin() + static_cast<std::ptrdiff_t>(lo), less);
        }
        // Each pass ends with its result in v, so the next one reads from v and buffer is free to
        // be overwritten.
        v.swap(buffer);
    }
}


// The quads go into a cleared format-1 plane; every material takes its own
// counted reference to its texture.
void write_mesh(Plane& plane, const SpriteMesh& mesh)
{
    plane.clear();
    if (plane.vertex_format != 1)
        plane.convert_format(1); // the records below are format-1 records
    for (const SpriteMaterial& sm : mesh.materials) {
        // add_materials may move the table: index it only afterwards.
        const int32_t k = plane.add_materials(1);
        PlaneMaterial& m = plane.materials[k];
        m.options = static_cast<int32_t>(sm.option_flags);
        m.shading_kind = static_cast<int32_t>(sm.shading_mode);
        m.blend_mode = static_cast<int32_t>(sm.blend_mode);
        m.filter_group = sm.filter_group;
        m.pass = sm.pass;
        m.set_texture(0, sm.texture);
    }
    const int32_t n = static_cast<int32_t>(mesh.vertices.size());
    const int32_t first = plane.add_vertices(n, 31);
    static_assert(sizeof(SpriteVertex) == sizeof(PlaneVertex1));
    if (n > 0) {
        // The array is fetched after add_vertices, which may have moved it. The raw copy relies on
        // both structs having the same layout; the assertion above checks the size alone.
        std::memcpy(static_cast<PlaneVertex1*>(plane.vertex_array(1)) + first, mesh.vertices.data(),
                    static_cast<size_t>(n) * sizeof(PlaneVertex1));
    }
    const int32_t t = plane.add_triangles(static_cast<int32_t>(mesh.triangles.size()), 7);
    for (size_t i = 0; i < mesh.triangles.size(); ++i) {
        const SpriteTriangle& tr = mesh.triangles[i];
        // Material and corner numbers go over unshifted, so they are right only because the plane
        // was cleared at the start.
        plane.set_triangle(t + static_cast<int32_t>(i), tr.material, tr.a, tr.b, tr.c);
    }
    plane.invalidate(0xFFFFFFFF);
    plane.sort_by_material(false);
}

} // namespace

// ---- Reading

SpriteDef* SpriteDef::read_sprite(Filetxt& text)
{
    // The first token is consumed even when it is not "sprite". On success the caller owns the
    // returned definition.
    const char* t = text.token(1);
    if (!t || !same(t, "sprite"))
        return nullptr;
    auto* sprite = new SpriteDef();
    copy_cut(sprite->name, arg(text), name_size);
    if (!sprite->parse(text)) {
        delete sprite;
        return nullptr;
    }
    return sprite;
}

// Gives the index of an entry with this name, ignoring case, or appends one. Parts store the
// index, so entries must not be reordered afterwards. A full table gives -1.
int SpriteDef::texture_index(const char* texture_name)
{
    for (size_t i = 0; i < textures.size(); ++i) {
        if (same(textures[i].name, texture_name))
            return static_cast<int>(i);
    }
    if (textures.size() >= static_cast<size_t>(max_count))
        return -1;
    SpriteTexture e{};
    copy_cut(e.name, texture_name, sizeof e.name - 1);
    textures.push_back(e);
    return static_cast<int>(textures.size() - 1);
}

bool SpriteDef::parse(Filetxt& text)
{
    text.token(1); // "{"
    int16_t next_number = 0;
    bool header_closed = false;
    for (const char* t; (t = text.token(1)) != nullptr;) {
        if (std::strcmp(t, "}") == 0) {
            header_closed = true;
            break;
        }
        if (t[0] == '#') {
            skip_comment(text);
        } else if (same(t, "animated")) {
            // Any other word leaves the setting as it was.
            const char* w = arg(text);
            if (same(w, "yes") || same(w, "true"))
                animated = 1;
            else if (same(w, "no") || same(w, "false"))
                animated = 0;
        } else if (same(t, "sprite_dir")) {
            view_directions = static_cast<uint8_t>(std::atoi(arg(text)));
        } else if (same(t, "bitmap_dir")) {
            const int n = std::atoi(arg(text));
            if (n < 0 || n > SpriteAnimation::directions)
                return false; // more picture directions than the runs hold
            picture_directions = static_cast<uint8_t>(n);
        } else if (same(t, "pixel_length")) {
            pixel_length = static_cast<float>(std::atof(arg(text)));
        } else if (same(t, "animation")) {
            // One animation line can add two entries, the default and the named one, so room for
            // both is checked before either goes in.
            if (animations.size() + 2 > static_cast<size_t>(max_count))
                return false;
            if (!animated)
                animations.push_back(default_animation());
            // Name, optional duration, optional "loop".
            const std::string line = rest_of_line(text, 128);
            std::vector<std::string> words;
            std::string w;
            // The added space closes the last word, which would otherwise never be pushed.
            for (char c : line + " ") {
                if (c == ' ' || c == ',' || c == '\t') {
                    if (!w.empty())
                        words.push_back(w);
                    w.clear();
                } else {
                    w.push_back(c);
                }
            }
            SpriteAnimation a{};
            if (!words.empty()) {
                copy_cut(a.name, words[0].c_str(), SpriteAnimation::name_size);
                a.number = ++next_number;
                size_t loop_word = 1;
                // A leading digit marks the duration, and without one the loop word moves up a
                // place. "walk, 800 loop" gives a duration of 800 and looks for "loop" at word 2;
                // "walk loop" looks at word 1.
                if (words.size() > 1 && words[1][0] >= '0' && words[1][0] <= '9') {
                    a.duration = static_cast<uint32_t>(std::strtoul(words[1].c_str(), nullptr, 10));
                    loop_word = 2;
                }
                a.loop = words.size() > loop_word && same(words[loop_word].c_str(), "loop");
            }
            animations.push_back(a);
        }
    }
    if (!header_closed)
        return true; // ended inside the header: no parts, not finished
    if (animations.empty())
        animations.push_back(default_animation());

    // One part lives through the whole loop, so a frame block states only what differs from the
    // block before. After "rect 0 0 32 32", a block with just "rect_spacex 0" gets x = 0 + 32 + 0
    // = 32 and keeps y, width, height and texture.
    SpritePart part{};
    part.red = part.green = part.blue = part.alpha = 255;
    int32_t prev_time = -1;
    int16_t prev_linear = -1;
    for (const char* t; (t = text.token(1)) != nullptr;) {
        if (t[0] == '#') {
            skip_comment(text);
            continue;
        }
        if (!same(t, "frame"))
            continue;
        text.token(1); // "{"
        bool timed = false, sub_given = false, dropped = false;
        // Direction and alpha_op stay int until the range check after the block. Narrowed at once,
        // a direction of 256 would turn into 0 and pass.
        int direction = part.direction;
        int alpha_op = part.alpha_op;
        for (const char* k; (k = text.token(1)) != nullptr;) {
            if (std::strcmp(k, "}") == 0)
                break;
            if (k[0] == '#') {
                skip_comment(text);
            } else if (same(k, "direction")) {
                direction = std::atoi(arg(text));
            } else if (same(k, "animation")) {
                const std::string wanted = arg(text);
                if (find_animation(wanted.c_str()) < 0) {
                    error_handler.error_box("sprite %s animation %s not found", name,
                                            wanted.c_str());
                    // An unknown animation costs this frame alone, not the sprite. The rest of the
                    // block is still read, since later frames build on its values.
                    dropped = true;
                } else {
                    part.animation = animation_number(wanted.c_str());
                }
            } else if (same(k, "anim_time")) {
                part.time = std::atoi(arg(text));
                // Time and linear frame exclude each other; setting one clears the other to -1,
                // which is what part_before() and finish() test for.
                part.linear_frame = -1;
                timed = true;
            } else if (same(k, "linear_frame")) {
                part.linear_frame = arg16(text);
                part.time = -1;
                timed = true;
            } else if (same(k, "sub_frame")) {
                const char* v = arg(text);
                part.sub_frame = same(v, "next") ? static_cast<int8_t>(part.sub_frame + 1)
                                                 : static_cast<int8_t>(std::atoi(v));
                sub_given = true;
            } else if (same(k, "texture")) {
                const int i = texture_index(arg(text));
                if (i < 0)
                    return false; // more textures than the table holds
                part.texture = static_cast<int16_t>(i);
            } else if (same(k, "rect")) {
                part.x = arg16(text);
                part.y = arg16(text);
                part.width = arg16(text);
                part.height = arg16(text);
            } else if (same(k, "rect_xy")) {
                part.x = arg16(text);
                part.y = arg16(text);
            } else if (same(k, "rect_rxy")) {
                part.x = static_cast<int16_t>(part.x + arg16(text));
                part.y = static_cast<int16_t>(part.y + arg16(text));
            } else if (same(k, "rect_rxywh")) {
                part.x = static_cast<int16_t>(part.x + arg16(text));
                part.y = static_cast<int16_t>(part.y + arg16(text));
                part.width = arg16(text);
                part.height = arg16(text);
            } else if (same(k, "rect_spacex") || same(k, "rect_nextx")) {
                part.x = static_cast<int16_t>(part.x + part.width + arg16(text));
            } else if (same(k, "rect_spacey") || same(k, "rect_nexty")) {
                part.y = static_cast<int16_t>(part.y + part.height + arg16(text));
            } else if (same(k, "offset")) {
                part.offset_x = arg16(text);
                part.offset_y = arg16(text);
            } else if (same(k, "hotspot")) {
                // The hotspot is the picture point that lands on the sprite's origin, so it is
                // stored negated: "hotspot 16 32" starts the quad at -16, -32.
                part.offset_x = static_cast<int16_t>(-arg16(text));
                part.offset_y = static_cast<int16_t>(-arg16(text));
            } else if (same(k, "color_op")) {
                part.color_op = static_cast<uint8_t>(std::atoi(arg(text)));
            } else if (same(k, "alpha_op")) {
                alpha_op = std::atoi(arg(text));
            } else if (same(k, "alpha")) {
                part.alpha = static_cast<uint8_t>(std::atoi(arg(text)));
            } else if (same(k, "color")) {
                part.red = static_cast<uint8_t>(std::atoi(arg(text)));
                part.green = static_cast<uint8_t>(std::atoi(arg(text)));
                part.blue = static_cast<uint8_t>(std::atoi(arg(text)));
            }
        }
        // The direction runs and the alpha table have no room for others.
        if (direction < 0 || direction >= SpriteAnimation::directions || alpha_op < 0 ||
            alpha_op > 4)
            return false;
        part.direction = static_cast<int8_t>(direction);
        part.alpha_op = static_cast<uint8_t>(alpha_op);

        if (!sub_given) {
            const bool same_timing = part.time == prev_time && part.linear_frame == prev_linear;
            // Parts shown together need rising sub-frames. In an animated sprite a block without a
            // timing, or with the previous block's timing, stacks on top with the next number;
            // otherwise the timing must be given and equal. A new timing keeps the carried number
            // rather than restarting it.
            if (animated ? (!timed || same_timing) : (timed && same_timing))
                ++part.sub_frame;
        }
        if (!dropped) {
            if (parts.size() >= static_cast<size_t>(max_count))
                return false;
            parts.push_back(part);
        }
        // Recorded for a dropped frame too, so the next block is compared with the one before it
        // in the text.
        prev_time = part.time;
        prev_linear = part.linear_frame;
    }
    // get_frame() depends on the sorted parts, the runs and the times made here, so no part may be
    // added afterwards without running it again.
    finish();
    return true;
}

void SpriteDef::finish()
{
    // Sorted by number for the binary search in animation_of below. Being stable, it leaves
    // entries that share a number in text order, and the search finds the first of them.
    std::stable_sort(
        animations.begin(), animations.end(),
        [](const SpriteAnimation& a, const SpriteAnimation& b) { return a.number < b.number; });
    // Brings the parts of one animation and direction together, so that a first index and a count
    // can describe them.
    merge_sort(parts, part_before);

    // A count of 0 marks a run as not started, both in the loop below and for get_frame().
    for (SpriteAnimation& a : animations)
        std::memset(a.runs, 0, sizeof a.runs);
    auto animation_of = [&](int16_t number) -> SpriteAnimation* {
        auto at =
            std::lower_bound(animations.begin(), animations.end(), number,
                             [](const SpriteAnimation& a, int16_t n) { return a.number < n; });
        return at != animations.end() && at->number == number ? &*at : nullptr;
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        const SpritePart& p = parts[i];
        SpriteAnimation* a = animation_of(p.animation);
        // Parts whose animation number matches no entry stay in the table but belong to no run.
        if (!a)
            continue;
        SpriteRun& r = a->runs[p.direction];
        if (r.count == 0) {
            r.first = static_cast<int16_t>(i);
            r.highest_linear = 0;
            r.highest_sub = 0;
        }
        // Counted from the run's first part to this one, which holds because the sort left no
        // gaps: first 4 and i = 6 give 3.
        r.count = static_cast<int16_t>(i - static_cast<size_t>(r.first) + 1);
        r.highest_linear = std::max(r.highest_linear, p.linear_frame);
        r.highest_sub = std::max(r.highest_sub, p.sub_frame);
    }
    // A separate pass, because the highest linear frame of a run is known only once all its parts
    // were seen.
    for (SpritePart& p : parts) {
        if (p.time != -1 || p.linear_frame < 0)
            continue;
        const SpriteAnimation* a = animation_of(p.animation);
        if (!a)
            continue;
        // Linear frames share the duration evenly. With a duration of 1000 and highest frame 3
        // there are 4 frames, at 0, 250, 500 and 750. The product is taken in 64 bits so that a
        // long duration cannot overflow it.
        const uint64_t frames = static_cast<uint64_t>(a->runs[p.direction].highest_linear) + 1;
        p.time = static_cast<int32_t>(static_cast<uint64_t>(a->duration) *
                                      static_cast<uint64_t>(p.linear_frame) / frames);
    }
    // Starting from 0 keeps the origin inside the bounds: parts that all begin at x = 10 still
    // give a left edge of 0.
    bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0;
    for (const SpritePart& p : parts) {
        bounds[0] = std::min(bounds[0], p.offset_x);
        bounds[1] = std::min(bounds[1], p.offset_y);
        bounds[2] = std::max<int16_t>(bounds[2], static_cast<int16_t>(p.offset_x + p.width));
        bounds[3] = std::max<int16_t>(bounds[3], static_cast<int16_t>(p.offset_y + p.height));
    }
}

void SpriteDef::free()
{
    if (use_count > 0) {
        // Setting the count to 1 makes the next release the last one, however many users there
        // were. It must come before the clear, which drops the texture pointers.
        use_count = 1;
        release_textures();
    }
    textures.clear();
    parts.clear();
    animations.clear();
}

// ---- Textures

void SpriteDef::load_textures(int asynchronous)
{
    // Only the first user loads; later ones just raise the count, and each owes one
    // release_textures().
    if (++use_count != 1)
        return;
    for (SpriteTexture& e : textures)
        e.texture = texture_mgr.load(e.name, TextureMgr::load_plain, asynchronous, 0);
}

void SpriteDef::release_textures()
{
    if (use_count <= 0)
        return; // not in use: nothing to give back
    // The test sees the count before the decrement: going from 2 to 1 returns here, going from 1
    // to 0 releases the textures.
    if (use_count-- != 1)
        return;
    for (SpriteTexture& e : textures) {
        texture_mgr.release(e.texture);
        e.texture = nullptr;
    }
}

// Null for an index outside the table, and also for an entry whose textures are not loaded.
Texture* SpriteDef::texture_at(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= textures.size())
        return nullptr;
    return textures[static_cast<size_t>(index)].texture;
}

// ---- Animations and frames

int SpriteDef::find_animation(const char* animation_name) const
{
    for (size_t i = 0; i < animations.size(); ++i) {
        if (same(animations[i].name, animation_name ? animation_name : ""))
            return static_cast<int>(i);
    }
    return -1;
}

int16_t SpriteDef::animation_number(const char* animation_name) const
{
    const int i = find_animation(animation_name);
    // An unknown name gives 0, which is also the default animation's number. Where the difference
    // matters, ask find_animation() first, as parse() does.
    return i < 0 ? 0 : animations[static_cast<size_t>(i)].number;
}

uint32_t SpriteDef::animation_duration(const char* animation_name) const
{
    const int i = find_animation(animation_name);
    return i < 0 ? 0 : animations[static_cast<size_t>(i)].duration;
}

int SpriteDef::get_frame_by_name(const char* animation_name, int direction, uint32_t time,
                                 uint8_t* mirrored, int16_t* count) const
{
    const int i = find_animation(animation_name);
    // An unknown name returns before mirrored and count are written, so check the result before
    // using them.
    if (i < 0)
        return -1;
    return get_frame(i, direction, time, mirrored, count);
}

// Returns the index of the first part shown at time t and puts the number of parts shown together
// into count; the pair fits build_plane()'s first and count. Nothing to show gives -1.
int SpriteDef::get_frame(int animation, int d, uint32_t t, uint8_t* mirrored, int16_t* count) const
{
    uint8_t mirror_dummy = 0;
    int16_t count_dummy = 0;
    if (!mirrored)
        mirrored = &mirror_dummy;
    if (!count)
        count = &count_dummy;
    *count = 0;
    if (animation < 0 || static_cast<size_t>(animation) >= animations.size())
        return -1;
    *mirrored = 0;
    const int b = picture_directions;
    if (d >= b) {
        *mirrored = 1;
        // Directions past the drawn ones reuse a picture from the other side, flipped. With 5
        // pictures, directions 5, 6 and 7 become 3, 2 and 1; 0 and 4 have no twin, and 9 becomes
        // -1 and is refused below.
        d = 2 * b - d - 2;
    }
    if (d < 0 || d >= b || d >= SpriteAnimation::directions)
        return -1;
    const SpriteAnimation& a = animations[static_cast<size_t>(animation)];
    // A looping animation wraps, so 2300 with a duration of 1000 becomes 300; any other stays at
    // its end. Testing the duration also avoids a modulo by zero.
    if (a.loop && a.duration > 0)
        t %= a.duration;
    else
        t = std::min(t, a.duration);

    const SpriteRun& run = a.runs[d];
    if (run.count <= 0)
        return -1;
    const int first = run.first;
    const int last = first + run.count - 1;
    auto time_of = [&](int i) { return static_cast<int64_t>(parts[static_cast<size_t>(i)].time); };
    // Signed 64 bits hold the whole range of t and still compare correctly with a part time of -1.
    const int64_t tt = t;

    int r;
    if (tt <= time_of(first)) {
        r = first;
    } else if (tt >= time_of(last)) {
        r = last;
    } else {
        // time(lo) <= t < time(hi) throughout.
        int lo = first, hi = last;
        // Never zero here: the branches above leave only times strictly between the first and the
        // last part's.
        const uint64_t span = static_cast<uint64_t>(time_of(last) - time_of(first));
        const int guess =
            first + static_cast<int>(static_cast<uint64_t>(last - first) *
                                     static_cast<uint64_t>(tt - time_of(first)) / span);
        // Guesses the place from evenly spaced times and narrows the search around it. An end
        // moves in only if its time keeps the rule above, so a bad guess costs steps, not
        // correctness. With 101 parts 100 apart and t = 5050, the guess is 50, the window 46 to 54
        // and the result 50.
        const int reach = 2 * run.highest_sub + 4;
        if (guess - reach > lo && time_of(guess - reach) <= tt)
            lo = guess - reach;
        if (guess + reach < hi && time_of(guess + reach) > tt)
            hi = guess + reach;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (time_of(mid) <= tt)
                lo = mid;
            else
                hi = mid;
        }
        // The last part whose time is not after t.
        r = lo;
    }

    // Back to the first part of its time.
    const int s = parts[static_cast<size_t>(r)].sub_frame;
    // If sub-frames count up from 0, the first part lies s places back; its time and sub-frame are
    // checked before jumping. For parts 4, 5 and 6 at one time with sub-frames 0, 1 and 2, r goes
    // from 6 to 4. Any other numbering is walked back one by one.
    if (s > 0 && r - s >= first && time_of(r - s) == time_of(r) &&
        parts[static_cast<size_t>(r - s)].sub_frame == 0) {
        r -= s;
    } else {
        while (r > first && time_of(r - 1) == time_of(r))
            --r;
    }
    int n = 1;
    while (r + n <= last && time_of(r + n) == time_of(r))
        ++n;
    *count = static_cast<int16_t>(n);
    return r;
}

// ---- Quads

void SpriteDef::build_plane(Plane* plane, int first, int count, const D3DMATRIX* matrix,
                            int mirrored, float scale, const SpriteColorOverride* overrides,
                            int override_count, SpriteMesh* out)
{
    D3DMATRIX m{};
    if (matrix)
        m = *matrix;
    const float s = scale * pixel_length;
    // The sign flips the x axis about the sprite's origin, not about each quad, so parts with
    // different offsets stay aligned when mirrored. The fourth row is left unscaled, which keeps
    // the position.
    const float sx = mirrored ? -s : s;
    m._11 *= sx;
    m._12 *= sx;
    m._13 *= sx;
    m._21 *= s;
    m._22 *= s;
    m._23 *= s;
    m._31 *= s;
    m._32 *= s;
    m._33 *= s;

    SpriteMesh local;
    SpriteMesh& mesh = out ? *out : local;
    // A caller's mesh is emptied first, so it holds this build alone. Both out and plane may be
    // null.
    mesh = SpriteMesh{};
    // One entry for each alpha_op that parse() accepts, 0 to 4; the two have to be extended
    // together.
    static const uint32_t alpha_combine[5] = {0x20, 0x10, 0x00, 0x30, 0x40};

    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        if (index < 0 || static_cast<size_t>(index) >= parts.size())
            break;
        // Four corners a quad and 65536 numbers allow 16384 quads; the rest are left out.
        if (mesh.vertices.size() + 4 > 0x10000)
            break; // corners are 16-bit vertex numbers
        const SpritePart& p = parts[static_cast<size_t>(index)];
        Texture* tex = texture_at(p.texture);
        if (tex && !tex->is_ready())
            continue; // shown once its load is in
        float lu = 0, tv = 0, ru = 0, bv = 0;
        if (tex && tex->width > 0 && tex->height > 0) {
            const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
            // Pixels become fractions of the texture: x = 32 and width 32 in a texture 128 wide
            // give 0.25 and 0.5. Without a texture all four stay 0 and the quad is still built.
            lu = p.x / w;
            tv = p.y / h;
            ru = (p.x + p.width) / w;
            bv = (p.y + p.height) / h;
        }

        SpriteMaterial mat{
            0x1002, 0x10000u | alpha_combine[p.alpha_op <= 4 ? p.alpha_op : 0], 49, 2, 2, tex};
        // Only the latest material is compared, so neighbours share one while textures A, B, A
        // make three.
        if (mesh.materials.empty() || !(mesh.materials.back() == mat))
            mesh.materials.push_back(mat);
        const uint16_t material = static_cast<uint16_t>(mesh.materials.size() - 1);

        uint8_t rgba[4] = {p.red, p.green, p.blue, p.alpha};
        for (int k = 0; k < override_count && overrides; ++k) {
            // Position counts from the start of this build, not from the start of the parts table.
            // The part's own alpha stays, and of several matches the last wins.
            if (overrides[k].position == i) {
                rgba[0] = overrides[k].red;
                rgba[1] = overrides[k].green;
                rgba[2] = overrides[k].blue;
            }
        }
        uint8_t packed[4];
        // A Direct3D colour has blue in its lowest byte, so red and blue trade places before the
        // four bytes are read as one value.
        color_swap_rb(packed, rgba);
        uint32_t diffuse = 0;
        std::memcpy(&diffuse, packed, 4);

        const float ox = p.offset_x, oy = p.offset_y;
        const float w = p.width, h = p.height;
        const struct
        {
            float x, y, u, v;
        } corners[4] = {
            {ox, oy, lu, tv}, {ox, oy + h, lu, bv}, {ox + w, oy, ru, tv}, {ox + w, oy + h, ru, bv}};
        // Taken before the corners go in, so it is the number of the quad's first one. The second
        // quad has base 4 and the triangles 4, 5, 6 and 6, 5, 7, which share the edge 5 to 6 and
        // run the same way round.
        const uint16_t base = static_cast<uint16_t>(mesh.vertices.size());
        for (const auto& c : corners) {
            D3DVECTOR pos{c.x, c.y, 0.0f};
            vecmath::point_transform(pos, m);
            mesh.vertices.push_back({pos.x, pos.y, pos.z, 0, 0, 1, diffuse, c.u, c.v});
        }
        mesh.triangles.push_back(
            {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), material});
        mesh.triangles.push_back({static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3), material});
    }
    if (plane)
        write_mesh(*plane, mesh);
}
