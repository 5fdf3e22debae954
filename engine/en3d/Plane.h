// The mesh of the 3D engine. A plane holds one vertex array in one of the
// ten vertex formats (PlaneVertex.h), primitives as three 16-bit vertex
// numbers with a parallel 16-bit material number, its materials
// (PlaneMaterial.h), its transform frames (frame 0 places it, the others are
// its bones), up to four detail-level planes and its device buffers.
//
// Clones may share the geometry of their source; every editing operation
// first makes a sharing clone independent (unshare). Change bits: 1
// materials, 2 vertices, 4 primitives. Indices passed to the editing
// operations are the caller's to keep in range.
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/Frame.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Sys3D.h"

#include <cstdint>

class Actor;
class Camera;
class File;
class Filemem;
class Light;
class SceneSector;
class Skin;
class Texture;
class WorldSector;
struct ShadowVolume;

// The stepwise static reader's state, cleared to zero before the first step.
// Versions read at once leave step at 0 and only set result and
// resume_position. The two tables are owned (from Mem) and live until
// Plane::free_read_buffers or Plane::reset_read_state.
struct PlaneReadState
{
    enum : uint8_t
    {
        step_start = 0, // also: finished
        step_material_head = 1,
        step_material_strip = 2,
        step_material_vertices = 3,
        step_textures = 4,
        step_sorting = 5,
        step_levels = 6,
        step_sections = 7,
    };

    uint8_t async_textures;
    uint8_t step;
    uint8_t result;
    int32_t version;
    int32_t resume_position;
    int32_t material_count;
    int32_t texture_count;
    int32_t level_count;
    float header[4]; // x, y, z and the size s
    int32_t* texture_indices;
    int32_t first_material;
    int32_t current_material;
    int32_t strip_length; // of the current material
    int32_t vertex_count; // of the current material
    int32_t first_vertex;
    int32_t first_triangle;
    int32_t strip_position;
    int32_t triangle_count;
    int32_t current_texture;
    char texture_name[21];
    int32_t embedded_size;
    Texture** textures; // one reference per entry, texture_count of them
    int32_t current_level;
};

// The stepwise skinned reader's state, cleared to zero before the first
// step. The two tables are owned (from Mem) and live until
// Plane::free_skinned_read_buffers or Plane::reset_skinned_read_state.
struct PlaneSkinnedReadState
{
    enum : uint8_t
    {
        phase_start = 0,
        phase_material_head = 1,
        phase_material_strip = 2,
        phase_material_vertices = 3,
        phase_textures = 4,
        phase_sections = 7,
        phase_done = 8, // result holds the answer
    };

    uint8_t skinning;
    uint8_t async_textures;
    uint8_t phase;
    uint8_t result;
    int32_t version;
    int32_t resume_position;
    int32_t frame_count;
    int32_t material_count;
    int32_t texture_count;
    int32_t reserved;
    float bounds[4]; // centre x, y, z and diameter
    int32_t* texture_indices;
    int32_t first_material;
    int32_t current_material;
    int32_t strip_index_count; // of the current material; 0 without a strip
    int32_t vertex_count;      // of the current material
    int32_t first_vertex;
    int32_t first_skin_vertex;
    int32_t strip_position;
    int32_t current_texture;
    char texture_name[21];
    int32_t embedded_size;
    Texture** textures; // one reference per entry, texture_count of them
};

class Plane
{
public:
    static constexpr uint16_t no_vertex = 0xFFFF;
    static constexpr int max_lod = 4;
    static constexpr int bone_batch = 40;

    // flags
    enum : uint8_t
    {
        flag_tangents_built = 0x01,
        flag_skin_tangents = 0x02,
        flag_bump = 0x04,
        flag_tint = 0x10,
    };
    // change bits
    enum : uint32_t
    {
        changed_materials = 1,
        changed_vertices = 2,
        changed_primitives = 4,
    };

    Frame* frames;
    Frame* adjust_frames;
    Frame* compensation_frames;
    uint32_t adjust_frames_linked;
    int8_t vertex_format;
    int8_t dynamic;
    uint8_t frame_count;
    int8_t owns_frames;
    int8_t has_lines;
    uint8_t opaque; // 255 until computed
    int8_t changed;
    uint8_t shares_source;
    Plane* source;
    int32_t vertex_count;
    int32_t vertex_capacity;
    int32_t world_space;
    void* vertices[9]; // formats 1 to 9; only the current one's is allocated
    uint32_t tint;
    int32_t primitive_count;
    int32_t primitive_capacity;
    PlanePrimitive* indices;
    uint16_t* primitive_materials;
    uint16_t* material_ends;          // per material, one past its last primitive
    uint16_t* material_vertex_ranges; // per material, lowest and highest vertex
    int8_t use_strips;
    int8_t has_strips;
    uint16_t strip_info;
    uint16_t* strip_lengths;
    int32_t strip_index_capacity;
    int32_t strip_index_count;
    uint16_t* strip_indices;
    int32_t material_count;
    int32_t material_capacity;
    PlaneMaterial* materials;
    int32_t texture_control_set;
    int32_t uv_animation; // 1-based; 0 not looked up, -1 missing
    int32_t uv_animation_phase;
    int32_t frame_mode; // 4: part of an actor
    Actor* actor;
    SceneSector* sector;
    D3DVECTOR centre;
    D3DMATRIX* texture_matrices;
    int32_t* texture_matrix_stages;
    int32_t levels[2];
    int32_t part_values[2];
    uint32_t dirty;
    IDirect3DVertexBuffer9* vertex_buffer;
    IDirect3DIndexBuffer9* index_buffer;
    DeviceRestorer restorer;
    int32_t batch_slots_valid;
    int32_t batch_slots_inline[4];
    int32_t* batch_slots;
    Plane* lod_planes[max_lod];
    float lod_radius;
    int8_t lod_count;
    int8_t lod_index;
    Plane* lod_owner;
    Plane* skinned_plane_link;
    Plane* untextured_copy_link;
    Plane* link_back;
    uint8_t flags;
    uint8_t flags2;
    uint16_t* shadow_data; // weld map of the shadow-volume builder, or none
    uint32_t stencil_mark;
    int32_t reflection_mode;
    int8_t min_setting_a;
    int8_t min_setting_b;
    int16_t in_sector;
    WorldSector* owner_sector; // the world's sector whose ground or scenery batch this is
    // Taken anew from one counter whenever the vertices or primitives may have
    // changed, so that no two geometries a plane ever had, nor two planes,
    // share a value: a hit answer kept beside it stays good while it holds.
    uint64_t geometry_version;

    // ---- construction and lifecycle
    Plane(int8_t format = 1, int8_t dynamic_flag = 0);
    ~Plane() { release(); }
    Plane(const Plane&) = delete;
    Plane& operator=(const Plane&) = delete;

    // A detail-level copy of parent: its format, some flags, no geometry.
    static Plane* lod_copy(const Plane& parent);
    // A copy of source (or of source's own source); with share set it draws
    // the source's geometry until its first edit.
    static Plane* clone(const Plane& source, int8_t share);

    void init(int32_t vertex_n, int32_t primitive_n, int32_t material_n, int32_t frame_n);
    void free_all();
    void release();
    void free_frames();
    void clear();
    // Copy on write: 1 when the plane took its own copies.
    int unshare();
    int32_t add_materials(int32_t n);
    int32_t add_vertices(int32_t n, int32_t spare);
    int32_t add_triangles(int32_t n, int32_t spare);
    // The plane whose geometry this one draws: its source while it shares
    // the source's data, else itself.
    const Plane& geometry() const { return shares_source && source ? *source : *this; }
    // Vertex 0 of the current format's array (the source's while sharing).
    void* get_vertex(int32_t* stride = nullptr) const;
    void set_triangle(int32_t n, uint16_t material, uint16_t a, uint16_t b, uint16_t c);
    void set_line(int32_t n, uint16_t material, uint16_t a, uint16_t b);
    void set_point(int32_t n, uint16_t material, uint16_t a);
    uint32_t invalidate(uint32_t mask);
    // A new geometry version: the vertices or primitives are about to change.
    void touch_geometry();
    // Stencil marks and shadow volumes (ShadowVolume.cpp). An actor's plane
    // answers its actor's switch.
    void set_stencil_mark(int32_t value) { stencil_mark = static_cast<uint32_t>(value); }
    int32_t get_stencil_mark() const;
    // The stencil shadow volume of the plane for the light, extruded 300 +
    // extra_length away from it, in buffers shared by every plane.
    ShadowVolume build_shadow_volume(const Light& light, float extra_length);
    void set_owner(Actor* owner);
    void set_owner_sector(WorldSector* owner) { owner_sector = owner; }
    // The level that the settings' effect value B must reach for the plane
    // to take shadows in a camera's second shadow mode.
    void set_pass_level(int8_t level) { min_setting_b = level; }
    // Specular ground: the draws take the scattering fog and the
    // stage-scattering coordinates of the specular ground modes.
    static constexpr uint8_t flag_specular = 0x40;
    void set_specular(bool on)
    {
        flags = static_cast<uint8_t>(on ? flags | flag_specular : flags & ~flag_specular);
    }
    Plane* set_sector(SceneSector* s)
    {
        sector = s;
        return this;
    }
    // 4 triangle list, 2 line list, 1 point list.
    int primitive_type(int32_t n) const;
    void* vertex_array(int format) const
    {
        return format >= 1 && format <= 9 ? vertices[format - 1] : nullptr;
    }

    // ---- detail levels
    void set_lod_levels(int8_t count, float radius)
    {
        lod_count = count;
        lod_radius = radius;
    }
    Plane* copy_as_lod(int level, Plane* plane);
    int release_lod(int level);
    Plane* set_lod_owner(Plane* owner, int level);
    void free_lods();
    Plane* get_lod(int& level, bool step_down) const;
    int select_lod(const Camera* camera) const;
    Plane* copy_header(const Plane& other);

    // ---- alpha, links and state
    Plane* set_alpha(uint8_t alpha);
    void restore_materials(const Plane& s, bool tint_switch);
    bool has_alpha() const;
    void update_alpha_flag();
    void set_reflection_texture(const char* name);
    void copy_materials(const Plane& other);
    Plane* sector_attach();
    Plane* sector_detach();
    Plane* skinned_plane() const { return skinned_plane_link; }
    void set_skinned_plane(Plane* plane);
    Plane* untextured_copy() const { return untextured_copy_link; }
    void set_untextured_copy(Plane* plane);
    int set_cull_level(int slot, int32_t value, bool clear_both);
    int set_part_value(int slot, int32_t value, bool clear_both);
    int set_uv_animation(const char* name, int flag);
    void apply_uv_animation(int material) const;
    uint32_t shading_flags(const Camera* camera) const;
    void set_vertex_colour(uint32_t rgb);
    void set_reflection_mode(int32_t mode);

    // ---- bones and tangent space
    void set_bone_scale(int bone, float sx, float sy, float sz, int compensate);
    void set_bone_offset(int bone, float x, float y, float z);
    void set_bone_angles(int bone, float a, float b, float c);
    void upload_bones() const;
    int build_tangents();
    int add_skin_tangents(Skin* skin);
    // Puts the du/dv map of the first material's texture ("<name>-EB", made
    // when the manager has none) into that material's slot 0.
    bool make_bump_map();
    static D3DVECTOR& triangle_tangent(D3DVECTOR& out, const PlaneVertex1& a, const PlaneVertex1& b,
                                       const PlaneVertex1& c);

    // ---- geometry
    bool has_material_kind(int kind) const;
    void convert_format(int8_t format, Skin* skin = nullptr);
    // false, changing nothing, when the result would pass 65535 vertices.
    bool append_plane(const Plane& other, bool keep_coordinates, int material_mode);
    void copy_strips(const Plane& other);
    void sort_by_material(bool sort);
    void bake_transform();

    // ---- readers of plane data (little-endian, bounds-checked; 1 read, 0 refused)
    int read(Filemem& file, int async_textures);
    int read_v0(Filemem& file, int async_textures);
    int read_v50(Filemem& file, int async_textures);
    int read_v100(Filemem&, int) { return 0; }
    // Stepwise: 1, 0, or -1 while not finished (the caller puts the file
    // back at state.resume_position before the next call).
    int read_step(Filemem& file, PlaneReadState& state, int async_textures);
    // Static plane data of versions 500 and 501 (vertex colours with 501),
    // whole and stepwise (at most 5 ms a call; -1 while not finished). A
    // refused read leaves the plane empty, without detail levels.
    int read_static_data(Filemem& file, int async_textures, int with_colours);
    int read_static_data_step(Filemem& file, PlaneReadState& state, int with_colours);
    static PlaneReadState& clear_read_state(PlaneReadState& state);
    // Gives back the table's texture references and frees both tables.
    static void free_read_buffers(PlaneReadState& state);
    static void reset_read_state(PlaneReadState& state);
    // Skinned plane data; frame count first, then versions 500 and 501.
    int read_skinned(Filemem& file, Skin* skin, int skinning, int async_textures);
    int read_skinned_data(Filemem& file, Skin* skin, int async_textures, int with_colours,
                          int32_t frames);
    int read_skinned_v0(Filemem& file, Skin* skin, int async_textures);
    int read_skinned_v50(Filemem& file, Skin* skin, int async_textures);
    int read_skinned_v100(Filemem&, Skin*, int) { return 0; }
    // Room for k more strip indices of material n; the position to fill.
    int32_t reserve_strip(int32_t n, int32_t k);
    Plane* clear_strips(bool free);
    // Switches strip drawing; none when asked to switch on without strips.
    Plane* set_use_strips(bool on);

    // ---- device buffers, drawing, batching, reflections and hit test ----
    // (declared by their owners; the fields they use are above)
    static void on_device_restore(void* user, int phase, int32_t value);
    // Brings the frames up to date and (re)builds the static buffers when the
    // vertices or primitives changed or a buffer is missing; 1 when built.
    int create_buffers();
    // Makes the plane's geometry the device's current vertex and index source.
    void bind_buffers();
    // The 1-based number of the triangle that the segment start..end meets
    // first (0 none), with its parameter in t (0 at start, 1 at end).
    int hit_test(float& t, const D3DVECTOR& start, const D3DVECTOR& end, uint8_t two_sided) const;
    // The same with the vertices' world positions given (count of them): a
    // skinned figure posed elsewhere than in the vertex arrays.
    int hit_test_points(float& t, const D3DVECTOR* points, int32_t count, const D3DVECTOR& start,
                        const D3DVECTOR& end, uint8_t two_sided) const;

    // ---- drawing and draw variants ----
    // A run: primitives start to end - 1 drawn with one material, and the
    // lowest and highest vertex they may use.
    struct Run
    {
        int32_t start;
        int32_t end;
        int32_t material;
        uint16_t low;
        uint16_t high;
    };
    // The run that starts at primitive start (below primitive_count).
    Run run_at(int32_t start) const;
    // A sharing plane draws its source's arrays: borrowed for one draw,
    // given back (zero and null) at its end. Nothing for other planes.
    void borrow_source_fields();
    void return_source_fields();
    // The detail-level plane drawn instead of this one for the camera
    // (stepping down from the level it asks for), or null.
    Plane* lod_for(const Camera* camera) const;
    // The tangent step of an opaque draw: a world-space bump plane rebuilds
    // its basis while the debug panel's switch is on, else takes it as built.
    void refresh_tangents(int pass);

    // Draws every run of one material that belongs to the pass (1 opaque,
    // 2 alpha-blended, 3 glow); materials, when given, stand in for the
    // plane's own.
    void draw(Camera* camera, int pass, PlaneMaterial* materials = nullptr);
    // False without vertices or primitives, or while a texture control hides
    // one of its texture effects.
    bool is_drawable() const;
    // Whether one of the camera's two level limits is positive and reached.
    bool over_level_limit(const Camera* camera) const;
    // flags2 bit 0x01: the camera counts the plane.
    uint8_t is_counted(const Camera*) const { return flags2 & 0x01; }

    // The run of material r only; the override, when given, gives every
    // state but the textures; the world transform only when asked.
    void draw_range(Camera* camera, int pass, int material, const PlaneMaterial* override_material,
                    bool set_transforms);
    // The full draw restricted to the materials of a shading kind (below
    // 0x10000 that kind, from 0x10000 on every kind from 0x10000; 0 or above
    // 0x3000000 all).
    void draw_shading_kind(Camera* camera, int pass, int32_t kind,
                           PlaneMaterial* materials = nullptr);
    // Extra passes over geometry bound by a draw before: all primitives with
    // the first primitive's material and no material states; the run of r
    // with only the lighting material and the tint; the run of r with only
    // its five textures (binding the buffers when asked).
    void draw_first_material(Camera* camera, int pass, int effect);
    void draw_material_quick(Camera* camera, int pass, int material,
                             const PlaneMaterial* override_material, int effect);
    void draw_material_textures(Camera* camera, int pass, int material, bool bind);

    // What the draws of one kind do differently (Plane_draw.h).
    struct DrawMode;
    void draw_with(Camera* camera, int pass, PlaneMaterial* materials, const DrawMode& mode);
    // ---- end of drawing and draw variants ----

    // ---- batching and reflections ----
    // Queues the runs of the plane (or of its detail level) that belong to
    // the pass in the batching object instead of drawing them; the batch
    // slots keep each material's handle there for the next frame.
    void queue_batches(class Reorder* reorder, Camera* camera, int pass);
    // Renders the scene mirrored in the first triangle of material m into
    // the render-target texture; texture_matrix then maps camera space to
    // its texels. False (device untouched) when nothing was rendered.
    bool render_reflection(int material, Camera* camera, IDirect3DTexture9* target,
                           D3DMATRIX& texture_matrix);
    // Draws the mirror of the last material of blend mode 26 through the
    // stencil buffer and the scene mirrored in it.
    void render_mirror(Camera* camera);
    // ---- end of batching and reflections ----

    // ---- skinned stepwise reading and the version-50 writer ----
    // Stepwise skinned reading: 1, 0, or -1 while not finished (at most 5 ms
    // a call; the caller puts the file back at state.resume_position before
    // the next call, and frees the state's buffers when done).
    int read_skinned_step(Filemem& file, Skin* skin, PlaneSkinnedReadState& state, int skinning,
                          int async_textures);
    int read_skinned_data_step(Filemem& file, Skin* skin, PlaneSkinnedReadState& state,
                               int with_colours);
    static PlaneSkinnedReadState& clear_skinned_read_state(PlaneSkinnedReadState& state);
    // The millisecond clock that times the stepwise readers' slices (the
    // platform's tick count; tests put their own in).
    static uint32_t (*read_clock)();
    // Gives back the table's texture references and frees both tables.
    static void free_skinned_read_buffers(PlaneSkinnedReadState& state);
    static int reset_skinned_read_state(PlaneSkinnedReadState& state);
    // The tagged layout of world-sector files: 1 written, 0 a write failed;
    // 1 read, 0 refused (a wrong tag, data cut short, a count or index the
    // data does not hold), which leaves the plane empty.
    int write(File& file);
    int read_from_file(Filemem& file, int async_textures);
    // Static plane data of version 50 (vertex format 1 only); 1 written.
    int write_v50(File& file);
    int save_v50(File& file) { return write_v50(file); }
    // ---- end of skinned stepwise reading and the version-50 writer ----
    // ---- end of device buffers, drawing, batching, reflections and hit test ----

private:
    static void frame_callback(void*) {}
    void zero_fields();
    void take_flags_of(const Plane& p, uint8_t flag_mask);
    void link_adjust_frames();
    void set_frame_diagonal(Frame& f, float x, float y, float z);
    static void frame_changed(Frame& f);
    void convert_one(int8_t format, Skin* skin);
    void bake_one();
    void reflection_setup() {}
    void reflection_step() {}
};
