/*
 * Turns a key describing fixed-function state into GLSL text, links it into a program and keeps
 * that program for later draws with the same key. FfCache::get drives the work: on a miss the two
 * source generators write the shaders, link_program builds them and make_program looks up the
 * uniforms. Small helpers return GLSL expressions as strings, which the generators paste together.
 * The vertex and fragment text must agree on the varyings, the flat qualifier, the layout of u_fog
 * and the value of pixel_lag. Generating text needs no GL, but building programs needs a current
 * context with the gl functions loaded.
 */
#include "d3d9/gl/FixedFunction_gl.h"

#include <cstdio>
#include <string>
#include <vector>

namespace d3d9gl {

namespace {

std::string num(int v)
{
    return std::to_string(v);
}

// The vector a texture-coordinate transform reads: 2-float sets carry a 1 in
// the third place, so that a 2-D matrix translates through _31 and _32.
std::string tex_input(const FfKey& key, int set)
{
    // A set number of 8 or more counts as absent and takes the default below, which reads as
    // coordinate (0, 0) with the 1 still in the third place.
    const int dims = set < 8 ? key.tex_dims[set] : 0;
    const std::string a = "a_tex" + num(set);
    switch (dims) {
    case 1:
        // With a single float the 1 moves to the second place, so _21 does the translating.
        return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2:
        return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3:
        return "vec4(" + a + ".xyz, 1.0)";
    case 4:
        return a;
    default:
        return "vec4(0.0, 0.0, 1.0, 0.0)";
    }
}

// A vertex colour is used only if the vertex really has one. With D3DMCS_COLOR1 and no diffuse in
// the vertex, the result is the material uniform passed in.
std::string material_source(const FfKey& key, uint8_t src, const char* material)
{
    if (src == D3DMCS_COLOR1 && key.has_diffuse)
        return "a_diffuse";
    if (src == D3DMCS_COLOR2 && key.has_specular)
        return "a_specular";
    return material;
}

bool stage_reads_texture(const FfStageKey& st)
{
    // The mask drops the complement and alpha-replicate flags, so an inverted texture argument
    // still counts as a read. Arguments are counted even when the operation ignores them, which
    // costs at most an unneeded fetch.
    auto reads = [](uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
    const bool colour = reads(st.carg1) || reads(st.carg2) || reads(st.carg0) ||
                        st.colorop == D3DTOP_BLENDTEXTUREALPHA ||
                        st.colorop == D3DTOP_BLENDTEXTUREALPHAPM ||
                        st.colorop == D3DTOP_BUMPENVMAP || st.colorop == D3DTOP_BUMPENVMAPLUMINANCE;
    const bool alpha =
        st.alphaop != D3DTOP_DISABLE &&
        (reads(st.aarg1) || reads(st.aarg2) || reads(st.aarg0) ||
         st.alphaop == D3DTOP_BLENDTEXTUREALPHA || st.alphaop == D3DTOP_BLENDTEXTUREALPHAPM);
    return colour || alpha;
}

std::string arg(int stage, uint8_t a)
{
    std::string r;
    switch (a & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        r = "v_diffuse";
        break;
    // cur starts out as the diffuse colour, so in stage 0 this argument means diffuse, as Direct3D
    // defines it.
    case D3DTA_CURRENT:
        r = "cur";
        break;
    case D3DTA_TEXTURE:
        r = "t" + num(stage);
        break;
    case D3DTA_TFACTOR:
        r = "u_tfactor";
        break;
    case D3DTA_SPECULAR:
        r = "v_specular";
        break;
    case D3DTA_TEMP:
        r = "temp";
        break;
    case D3DTA_CONSTANT:
        r = "u_stage_const[" + num(stage) + "]";
        break;
    default:
        r = "vec4(1.0)";
        break;
    }
    // Complement comes before replication, and its brackets make the swizzle apply to the whole
    // difference. A texture argument with both flags in stage 1 becomes (vec4(1.0) - t1).aaaa.
    if (a & D3DTA_COMPLEMENT)
        r = "(vec4(1.0) - " + r + ")";
    if (a & D3DTA_ALPHAREPLICATE)
        r = r + ".aaaa";
    return r;
}

// One combiner operation on swizzle sw ("rgb" or "a") of the arguments.
std::string op_expr(uint8_t op, const std::string& a1, const std::string& a2, const std::string& a0,
                    const std::string& sw, int stage)
{
    // The result must be a vec3 for "rgb" and a float for "a", because the caller joins the two
    // into one vec4. Nothing is clamped here: MODULATE2X of 0.8 and 0.9 gives 1.44, which the
    // caller's clamp brings down to 1.
    const std::string x1 = a1 + "." + sw, x2 = a2 + "." + sw, x0 = a0 + "." + sw;
    const std::string one = sw == "a" ? "1.0" : "vec3(1.0)";
    const std::string t = "t" + num(stage);
    switch (op) {
    case D3DTOP_SELECTARG1:
        return x1;
    case D3DTOP_SELECTARG2:
        return x2;
    case D3DTOP_MODULATE:
        return x1 + " * " + x2;
    case D3DTOP_MODULATE2X:
        return x1 + " * " + x2 + " * 2.0";
    case D3DTOP_MODULATE4X:
        return x1 + " * " + x2 + " * 4.0";
    case D3DTOP_ADD:
        return x1 + " + " + x2;
    case D3DTOP_ADDSIGNED:
        return x1 + " + " + x2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X:
        return "(" + x1 + " + " + x2 + " - 0.5) * 2.0";
    case D3DTOP_SUBTRACT:
        return x1 + " - " + x2;
    case D3DTOP_ADDSMOOTH:
        // Adds without overshooting: 0.5 and 0.5 give 0.5 + 0.5 * 0.5 = 0.75.
        return x1 + " + " + x2 + " * (" + one + " - " + x1 + ")";
    case D3DTOP_BLENDDIFFUSEALPHA:
        // GLSL's mix returns its second operand at weight 1, so argument 2 goes first. Alpha 1
        // then selects argument 1, and the other blends follow the same order.
        return "mix(" + x2 + ", " + x1 + ", v_diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA:
        return "mix(" + x2 + ", " + x1 + ", " + t + ".a)";
    case D3DTOP_BLENDFACTORALPHA:
        return "mix(" + x2 + ", " + x1 + ", u_tfactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM:
        return x1 + " + " + x2 + " * (1.0 - " + t + ".a)";
    case D3DTOP_BLENDCURRENTALPHA:
        return "mix(" + x2 + ", " + x1 + ", cur.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
        // This and the next three operations mix colour with alpha and are defined for colour
        // only, so the alpha channel just passes argument 1.
        return sw == "a" ? x1 : x1 + " + " + a1 + ".a * " + x2;
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return sw == "a" ? x1 : x1 + " * " + x2 + " + " + a1 + ".a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return sw == "a" ? x1 : x1 + " + (1.0 - " + a1 + ".a) * " + x2;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return sw == "a" ? x1 : "(vec3(1.0) - " + x1 + ") * " + x2 + " + " + a1 + ".a";
    case D3DTOP_DOTPRODUCT3: {
        // Both vectors are stored as 0 to 1 and stand for -1 to 1, so the factor 4 comes from
        // doubling each side. Two normals of (0.5, 0.5, 1.0) give 4 * 0.25 = 1.
        const std::string d =
            "clamp(4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5), 0.0, 1.0)";
        return sw == "a" ? d : "vec3(" + d + ")";
    }
    case D3DTOP_MULTIPLYADD:
        return x0 + " + " + x1 + " * " + x2;
    case D3DTOP_LERP:
        // The third argument is the weight: 1 gives argument 1 and 0 gives argument 2.
        return "mix(" + x2 + ", " + x1 + ", " + x0 + ")";
    case D3DTOP_PREMODULATE:
        return x1;
    default: // bump stages pass the current colour on
        return "cur." + sw;
    }
}

// a8 is alpha rounded to a whole number from 0 to 255, which makes the equality tests exact.
// u_alpha_ref must be on that same scale. Values not listed, D3DCMP_ALWAYS among them, let the
// pixel pass.
const char* cmp_expr(uint8_t func)
{
    switch (func) {
    case D3DCMP_NEVER:
        return "false";
    case D3DCMP_LESS:
        return "a8 < u_alpha_ref";
    case D3DCMP_EQUAL:
        return "a8 == u_alpha_ref";
    case D3DCMP_LESSEQUAL:
        return "a8 <= u_alpha_ref";
    case D3DCMP_GREATER:
        return "a8 > u_alpha_ref";
    case D3DCMP_NOTEQUAL:
        return "a8 != u_alpha_ref";
    case D3DCMP_GREATEREQUAL:
        return "a8 >= u_alpha_ref";
    default:
        return "true";
    }
}

// u_fog holds start in x, end in y and density in z. The result is the share of the pixel's own
// colour, so 1 means no fog, and the callers clamp it. Linear fog from 10 to 50 at distance 20
// gives 30 / 40 = 0.75. The lower bound on the divisor avoids a division by zero when start equals
// end.
std::string fog_factor(uint8_t mode, const std::string& d)
{
    switch (mode) {
    case D3DFOG_EXP:
        return "exp(-(" + d + ") * u_fog.z)";
    case D3DFOG_EXP2:
        return "exp(-((" + d + ") * u_fog.z) * ((" + d + ") * u_fog.z))";
    default:
        return "(u_fog.y - (" + d + ")) / max(u_fog.y - u_fog.x, 1e-20)";
    }
}

} // namespace

// The sections are written in the order they depend on each other: P and N are set with the
// position, lighting then reads them, fog reads P or the finished specular colour, and point size
// and texture generation come last.
std::string ff_vertex_source(const FfKey& key)
{
    std::string s = "#version 330 core\n";
    // These locations are fixed numbers, so the code that binds vertex attributes has to use the
    // same ones.
    s += "layout(location = 0) in vec4 a_pos;\n"
         "layout(location = 2) in vec3 a_normal;\n"
         "layout(location = 3) in float a_psize;\n"
         "layout(location = 4) in vec4 a_diffuse;\n"
         "layout(location = 5) in vec4 a_specular;\n";
    for (int i = 0; i < 8; ++i)
        s += "layout(location = " + num(attrib_texcoord0 + i) + ") in vec4 a_tex" + num(i) + ";\n";
    s += "uniform mat4 u_world, u_wv, u_wvp, u_normal_mat;\n"
         "uniform vec4 u_viewport;\n"
         "uniform vec2 u_half_pixel;\n"
         "uniform vec4 u_clip_planes[6];\n"
         "uniform vec4 u_light_diffuse[8], u_light_specular[8], u_light_ambient[8];\n"
         "uniform vec3 u_light_pos[8], u_light_dir[8];\n"
         "uniform vec4 u_light_atten[8], u_light_spot[8];\n"
         "uniform vec4 u_mat_diffuse, u_mat_ambient, u_mat_specular, u_mat_emissive;\n"
         "uniform float u_mat_power;\n"
         "uniform vec4 u_global_ambient;\n"
         "uniform mat4 u_tex_matrix[8];\n"
         "uniform vec4 u_fog;\n"
         "uniform vec4 u_point, u_point_scale;\n";
    // Flat shading holds only the two colours constant over a triangle. Fog and texture
    // coordinates are still interpolated.
    const char* interp = key.flat ? "flat " : "";
    s += std::string(interp) + "out vec4 v_diffuse;\n" + interp + "out vec4 v_specular;\n";
    s += "out float v_fog;\n";
    for (int i = 0; i < key.stage_count; ++i)
        s += "out vec4 v_tc" + num(i) + ";\n";
    // User clip planes do not apply to vertices that are already in screen space.
    if (!key.rhw && key.clip_mask)
        s += "out float gl_ClipDistance[6];\n";
    // Pixel centres lie on integers here and on halves in GL: half a pixel
    // across. Down, GL's fill rule breaks ties the other way under the
    // top-left origin, so edges on pixel centres are moved up by pixel_lag
    // to keep the top-left rule; the fragment shader takes each value back
    // to the true pixel centre (pixel_lag times its gradient down).
    s += "const float pixel_lag = 1.0 / 128.0;\n"
         "const vec2 pixel_shift = vec2(0.5, 0.5 - pixel_lag);\n";
    s += "void main()\n{\n";
    s += "    vec3 P = vec3(0.0);\n    vec3 N = vec3(0.0);\n";
    if (key.rhw) {
        // Here a_pos.w holds 1/w, so 0.25 gives w = 4, and a zero is read as w = 1. The position
        // is multiplied by w so that GL's divide cancels out while interpolation stays
        // perspective-correct. With a viewport 640 wide starting at 0, x = 0 lands at 0.5 / 640 *
        // 2 - 1, the centre of the first pixel. Screen y grows downward, hence the 1.0 minus.
        s += "    float w = a_pos.w != 0.0 ? 1.0 / a_pos.w : 1.0;\n"
             "    vec2 ndc = vec2((a_pos.x + pixel_shift.x - u_viewport.x) / u_viewport.z * 2.0 - "
             "1.0,\n"
             "                    1.0 - (a_pos.y + pixel_shift.y - u_viewport.y) / u_viewport.w * "
             "2.0);\n"
             "    gl_Position = vec4(ndc * w, a_pos.z * w, w);\n"
             "    P = vec3(a_pos.xy, w);\n";
    } else {
        // The shift is multiplied by clip.w so that it survives the perspective divide as a
        // constant screen offset. Doubling pixel_shift gives 1 across and 1 - 2/128 = 0.984375
        // down, so u_half_pixel is applied whole in x and slightly reduced in y.
        s +=
            "    vec4 pos = vec4(a_pos.xyz, 1.0);\n"
            "    P = (u_wv * pos).xyz;\n"
            "    vec4 clip = u_wvp * pos;\n"
            "    clip.xy += vec2(u_half_pixel.x, -u_half_pixel.y) * (2.0 * pixel_shift) * clip.w;\n"
            "    gl_Position = clip;\n";
        if (key.has_normal) {
            // A w of 0 keeps any translation in the matrix out of the normal.
            s += "    N = (u_normal_mat * vec4(a_normal, 0.0)).xyz;\n";
            // A zero normal is left as it is, since normalizing it would divide by zero and spread
            // NaN through the lighting.
            if (key.normalize_normals)
                s += "    N = length(N) > 0.0 ? normalize(N) : N;\n";
        }
        if (key.clip_mask) {
            // The planes are tested against the world-space position. All six distances are
            // written, because an unwritten one is undefined; a plane outside the mask gets 1.0,
            // which never clips. Mask 5 computes planes 0 and 2.
            s += "    vec4 wpos = u_world * pos;\n";
            for (int i = 0; i < 6; ++i) {
                if (key.clip_mask & (1 << i))
                    s += "    gl_ClipDistance[" + num(i) + "] = dot(u_clip_planes[" + num(i) +
                         "], wpos);\n";
                else
                    s += "    gl_ClipDistance[" + num(i) + "] = 1.0;\n";
            }
        }
    }
    // A missing diffuse colour reads as opaque white and a missing specular as zero.
    const std::string diffuse_in = key.has_diffuse ? "a_diffuse" : "vec4(1.0)";
    const std::string specular_in = key.has_specular ? "a_specular" : "vec4(0.0)";
    // Transformed vertices skip lighting even if the key asks for it, because they carry no
    // view-space position or normal.
    if (key.lighting && !key.rhw) {
        s += "    vec4 md = " + material_source(key, key.diffuse_src, "u_mat_diffuse") + ";\n";
        s += "    vec4 ma = " + material_source(key, key.ambient_src, "u_mat_ambient") + ";\n";
        s += "    vec4 ms = " + material_source(key, key.specular_src, "u_mat_specular") + ";\n";
        s += "    vec4 me = " + material_source(key, key.emissive_src, "u_mat_emissive") + ";\n";
        s += "    vec3 amb = u_global_ambient.rgb, dif = vec3(0.0), spe = vec3(0.0);\n";
        // V points from the vertex to the viewer. Without a local viewer it is the same for all
        // vertices: view space looks along +z, so the viewer lies towards -z.
        s += key.local_viewer
                 ? "    vec3 V = length(P) > 0.0 ? -normalize(P) : vec3(0.0, 0.0, -1.0);\n"
                 : "    vec3 V = vec3(0.0, 0.0, -1.0);\n";
        for (int i = 0; i < 8; ++i) {
            const uint8_t type = key.light_types[i];
            // Type 0 marks an unused slot, for which no code is written.
            if (!type)
                continue;
            const std::string n = num(i);
            // Each light gets its own block, so that names such as L and att can be declared again
            // for the next one.
            s += "    {\n        vec3 L;\n        float att = 1.0;\n";
            if (type == D3DLIGHT_DIRECTIONAL) {
                s += "        L = -u_light_dir[" + n + "];\n";
            } else {
                // k holds the three attenuation factors in xyz and the range in w. With k = (0,
                // 0.1, 0, 100) a light at distance 20 is scaled by 1 / 2 = 0.5, and at 101 it adds
                // nothing. A vertex exactly at the light takes a fixed direction instead of
                // dividing by zero.
                s += "        vec3 d = u_light_pos[" + n +
                     "] - P;\n"
                     "        float dist = length(d);\n"
                     "        L = dist > 0.0 ? d / dist : vec3(0.0, 0.0, -1.0);\n"
                     "        vec4 k = u_light_atten[" +
                     n +
                     "];\n"
                     "        att = dist > k.w ? 0.0 : 1.0 / max(k.x + k.y * dist + k.z * dist * "
                     "dist, 1e-20);\n";
                if (type == D3DLIGHT_SPOT) {
                    // sp.x and sp.y are the cosines bounding the inner and outer cone and sp.z is
                    // the falloff. With sp = (0.9, 0.5, 1), rho = 0.7 lies halfway and gives 0.2 /
                    // 0.4 = 0.5.
                    s += "        vec4 sp = u_light_spot[" + n +
                         "];\n"
                         "        float rho = dot(-L, u_light_dir[" +
                         n +
                         "]);\n"
                         "        float f = rho > sp.x ? 1.0 : (rho <= sp.y ? 0.0 :\n"
                         "            pow(max((rho - sp.y) / max(sp.x - sp.y, 1e-20), 0.0), "
                         "sp.z));\n"
                         "        att *= f;\n";
                }
            }
            // Ambient light is added before the facing test, so it also reaches surfaces turned
            // away from the light. Diffuse and specular need N and L on the same side.
            s += "        amb += u_light_ambient[" + n +
                 "].rgb * att;\n"
                 "        float ndl = dot(N, L);\n"
                 "        if (ndl > 0.0) {\n"
                 "            dif += u_light_diffuse[" +
                 n + "].rgb * ndl * att;\n";
            // The power test keeps pow away from a base and exponent that are both zero, which
            // GLSL leaves undefined. A power of 0 gives no highlight.
            if (key.specular_enable)
                s += "            vec3 H = normalize(L + V);\n"
                     "            float ndh = max(dot(N, H), 0.0);\n"
                     "            if (u_mat_power > 0.0)\n"
                     "                spe += u_light_specular[" +
                     n + "].rgb * pow(ndh, u_mat_power) * att;\n";
            s += "        }\n    }\n";
        }
        // Alpha comes from the diffuse material source alone; lights do not change it.
        s += "    v_diffuse = clamp(vec4(me.rgb + ma.rgb * amb + md.rgb * dif, md.a), 0.0, 1.0);\n";
        // With specular off the colour is zero, but alpha is still carried because fog mode 3
        // takes its factor from there.
        s += key.specular_enable ? "    v_specular = clamp(vec4(ms.rgb * spe, ms.a), 0.0, 1.0);\n"
                                 : "    v_specular = vec4(0.0, 0.0, 0.0, " + specular_in + ".a);\n";
    } else {
        s += "    v_diffuse = " + diffuse_in + ";\n    v_specular = " + specular_in + ";\n";
    }
    // Fog: distance for per-pixel fog, the factor itself for vertex fog.
    if (key.fog == 1)
        s += key.rhw ? "    v_fog = P.z;\n" : "    v_fog = P.z;\n";
    else if (key.fog == 2)
        s += "    v_fog = clamp(" + fog_factor(key.fog_mode, key.range_fog ? "length(P)" : "P.z") +
             ", 0.0, 1.0);\n";
    else if (key.fog == 3)
        s += "    v_fog = v_specular.a;\n";
    else
        s += "    v_fog = 1.0;\n";
    if (key.has_psize || key.point_scale || key.point_sprite) {
        // A size in the vertex wins over the one in u_point.x. u_point.y and u_point.z are the
        // limits applied at the end.
        s += "    float ps = " + std::string(key.has_psize ? "a_psize" : "u_point.x") + ";\n";
        // Size shrinks with distance from the eye. With u_point_scale = (0, 0, 1, 480), a size of
        // 1 at distance 10 becomes 480 * sqrt(1 / 100) = 48.
        if (key.point_scale)
            s += "    float de = length(P);\n"
                 "    ps = u_point_scale.w * ps * sqrt(1.0 / max(u_point_scale.x + u_point_scale.y "
                 "* de + u_point_scale.z * de * de, 1e-20));\n";
        s += "    gl_PointSize = clamp(ps, u_point.y, u_point.z);\n";
    } else {
        // The size is written for plain points too, since gl_PointSize is undefined if the shader
        // does not set it.
        s += "    gl_PointSize = clamp(u_point.x, u_point.y, u_point.z);\n";
    }
    // Texture coordinates, generated and transformed per stage.
    if (key.stage_count)
        s += "    vec3 R = reflect(" +
             std::string(key.local_viewer ? "length(P) > 0.0 ? normalize(P) : vec3(0.0, 0.0, 1.0)"
                                          : "vec3(0.0, 0.0, 1.0)") +
             ", length(N) > 0.0 ? normalize(N) : N);\n";
    for (int i = 0; i < key.stage_count; ++i) {
        const FfStageKey& st = key.stages[i];
        std::string in;
        // Generated coordinates are the view-space normal (1), position (2), reflection vector (3)
        // or sphere map (4). Any other value reads the vertex's own set.
        switch (st.texgen) {
        case 1:
            in = "vec4(N, 1.0)";
            break;
        case 2:
            in = "vec4(P, 1.0)";
            break;
        case 3:
            in = "vec4(R, 1.0)";
            break;
        // A reflection straight back, R = (0, 0, -1), gives 0 / 4 + 0.5, the middle of the sphere
        // map. The tiny constant guards the division when R is (0, 0, 1).
        case 4:
            in = "vec4(R.xy / (2.0 * sqrt(R.x * R.x + R.y * R.y + (R.z - 1.0) * (R.z - 1.0)) + "
                 "1e-20) + 0.5, 0.0, 1.0)";
            break;
        default:
            in = tex_input(key, st.coord_set);
            break;
        }
        // A count of 0 means the transform is off, and the coordinates pass through unchanged.
        if (st.ttff_count)
            s += "    v_tc" + num(i) + " = u_tex_matrix[" + num(i) + "] * " + in + ";\n";
        else
            s += "    v_tc" + num(i) + " = " + in + ";\n";
    }
    s += "}\n";
    return s;
}

// Writes the declarations, then the pixel-centre correction, the combiner stages in order, the
// specular add, the alpha test and fog. State passes from stage to stage in the shader variables
// cur, temp, bump and lum.
std::string ff_fragment_source(const FfKey& key)
{
    std::string s = "#version 330 core\n";
    const char* interp = key.flat ? "flat " : "";
    s += std::string(interp) + "in vec4 v_diffuse;\n" + interp + "in vec4 v_specular;\n";
    s += "in float v_fog;\n";
    for (int i = 0; i < key.stage_count; ++i) {
        s += "in vec4 v_tc" + num(i) + ";\n";
        // A stage without a texture declares no sampler, and the stage code below must not refer
        // to one.
        const uint8_t kind = key.stages[i].tex_kind;
        if (kind == tex_2d)
            s += "uniform sampler2D u_tex" + num(i) + ";\n";
        else if (kind == tex_cube)
            s += "uniform samplerCube u_tex" + num(i) + ";\n";
    }
    s += "uniform vec4 u_tfactor;\n"
         "uniform vec4 u_stage_const[8];\n"
         "uniform vec4 u_bump_mat[8];\n"
         "uniform vec2 u_bump_lum[8];\n"
         "uniform vec4 u_fog;\n"
         "uniform vec4 u_fog_color;\n"
         "uniform float u_alpha_ref;\n"
         "out vec4 o_color;\n"
         "const float pixel_lag = 1.0 / 128.0;\n"
         "void main()\n{\n";
    // Each value at the true pixel centre, pixel_lag below where GL took it
    // (see the vertex shader); the names then mean the corrected values.
    std::vector<std::string> values = {"v_fog"};
    // Flat colours have no gradient, so there is nothing to correct.
    if (!key.flat) {
        values.push_back("v_diffuse");
        values.push_back("v_specular");
    }
    for (int i = 0; i < key.stage_count; ++i)
        values.push_back("v_tc" + num(i));
    // The #define follows the declaration on purpose: the initializer must read the raw varying,
    // while all text after it gets the corrected copy. Moving it up would make the variable refer
    // to itself.
    for (const std::string& v : values)
        s += "    " + std::string(v == "v_fog" ? "float " : "vec4 ") + v + "_at = " + v +
             " - pixel_lag * dFdy(" + v + ");\n#define " + v + " " + v + "_at\n";
    // bump and lum carry the result of a bump stage to the stage after it.
    s += "    vec4 cur = v_diffuse;\n"
         "    vec4 temp = vec4(0.0);\n"
         "    vec2 bump = vec2(0.0);\n"
         "    float lum = 1.0;\n";
    for (int i = 0; i < key.stage_count; ++i) {
        const FfStageKey& st = key.stages[i];
        const std::string n = num(i);
        s += "    // stage " + n + "\n";
        // Only the stage directly after a bump stage is displaced. i > 0 keeps the index from
        // going below zero.
        const bool after_bump = i > 0 && (key.stages[i - 1].colorop == D3DTOP_BUMPENVMAP ||
                                          key.stages[i - 1].colorop == D3DTOP_BUMPENVMAPLUMINANCE);
        if (stage_reads_texture(st) || st.colorop == D3DTOP_BUMPENVMAP ||
            st.colorop == D3DTOP_BUMPENVMAPLUMINANCE) {
            if (st.tex_kind == tex_none) {
                // No texture bound: texels read opaque black.
                s += "    vec4 t" + n + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
            } else {
                // Point sprites spread the whole texture over each point; GL's
                // point coordinates run bottom-up under the top-left origin.
                std::string tc = key.point_sprite
                                     ? "vec4(gl_PointCoord.x, 1.0 - gl_PointCoord.y, 0.0, 1.0)"
                                     : "v_tc" + n;
                // Projection divides by the last component the transform produces: a count of 3 on
                // a 2-D texture gives v_tc0.xy / v_tc0.z in stage 0. With no transform the divisor
                // is w.
                const int count = st.ttff_count ? st.ttff_count : 4;
                const char* last = count == 1 ? "x" : count == 2 ? "y" : count == 3 ? "z" : "w";
                if (st.tex_kind == tex_cube) {
                    tc = st.projected ? tc + ".xyz / " + tc + "." + last : tc + ".xyz";
                } else {
                    tc = st.projected ? tc + ".xy / " + tc + "." + last : tc + ".xy";
                    // The offset is added after the projective divide, and to 2-D lookups only,
                    // because bump is a vec2.
                    if (after_bump)
                        tc = "(" + tc + ") + bump";
                }
                s += "    vec4 t" + n + " = texture(u_tex" + n + ", " + tc + ");\n";
                // After a plain D3DTOP_BUMPENVMAP lum is 1.0, so this changes something only for
                // the luminance variant.
                if (after_bump)
                    s += "    t" + n + ".rgb *= lum;\n";
            }
        } else {
            s += "    vec4 t" + n + " = vec4(1.0);\n";
        }
        if (st.colorop == D3DTOP_BUMPENVMAP || st.colorop == D3DTOP_BUMPENVMAPLUMINANCE) {
            // Written out, u is r * x + g * z and v is r * y + g * w of u_bump_mat. With (0.1, 0,
            // 0, 0.1) and texel (0.5, -0.5) the offset is (0.05, -0.05).
            s += "    bump = vec2(dot(t" + n + ".rg, u_bump_mat[" + n + "].xz), dot(t" + n +
                 ".rg, u_bump_mat[" + n + "].yw));\n";
            s += st.colorop == D3DTOP_BUMPENVMAPLUMINANCE
                     ? "    lum = clamp(t" + n + ".b * u_bump_lum[" + n + "].x + u_bump_lum[" + n +
                           "].y, 0.0, 1.0);\n"
                     : "    lum = 1.0;\n";
            // A bump stage produces no colour, so cur and temp reach the next stage untouched.
            continue;
        }
        const std::string c =
            op_expr(st.colorop, arg(i, st.carg1), arg(i, st.carg2), arg(i, st.carg0), "rgb", i);
        std::string a;
        // The dot product fills all four channels, so the stage's own alpha operation is ignored.
        if (st.colorop == D3DTOP_DOTPRODUCT3)
            a = op_expr(st.colorop, arg(i, st.carg1), arg(i, st.carg2), arg(i, st.carg0), "a", i);
        else if (st.alphaop == D3DTOP_DISABLE || st.alphaop == 0)
            a = "cur.a";
        else
            a = op_expr(st.alphaop, arg(i, st.aarg1), arg(i, st.aarg2), arg(i, st.aarg0), "a", i);
        // Colour and alpha are assigned in one statement, so an alpha expression that reads cur
        // still sees the value from before this stage. Splitting the assignment would change it.
        s += std::string("    ") + (st.result_temp ? "temp" : "cur") + " = clamp(vec4(" + c + ", " +
             a + "), 0.0, 1.0);\n";
    }
    s += "    vec4 col = cur;\n";
    // Specular is added once, after the last stage, and leaves alpha alone.
    if (key.specular_enable)
        s += "    col.rgb = clamp(col.rgb + v_specular.rgb, 0.0, 1.0);\n";
    if (key.alpha_func) {
        // Rounds to the nearest of 256 steps: alpha 0.5 becomes floor(128.0) = 128. An alpha_func
        // of 0 means no test at all.
        s += "    float a8 = floor(clamp(col.a, 0.0, 1.0) * 255.0 + 0.5);\n";
        s += std::string("    if (!(") + cmp_expr(key.alpha_func) + "))\n        discard;\n";
    }
    // Mode 1 receives a distance and works out the factor per pixel. The other modes receive a
    // finished factor, which is clamped again because interpolation and the centre correction can
    // push it slightly out of range. Alpha is not fogged.
    if (key.fog == 1)
        s += "    float f = clamp(" + fog_factor(key.fog_mode, "v_fog") + ", 0.0, 1.0);\n" +
             "    col.rgb = mix(u_fog_color.rgb, col.rgb, f);\n";
    else if (key.fog)
        s += "    col.rgb = mix(u_fog_color.rgb, col.rgb, clamp(v_fog, 0.0, 1.0));\n";
    s += "    o_color = col;\n}\n";
    return s;
}

namespace {

// Returns 0 after printing the log and the source, with the shader object already deleted, so the
// caller has nothing to clean up for a failed one.
GLuint compile(GLenum type, const char* src)
{
    GLuint sh = gl.CreateShader(type);
    gl.ShaderSource(sh, 1, &src, nullptr);
    gl.CompileShader(sh);
    GLint ok = 0;
    gl.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "d3d9 gl: shader compile failed:\n%s\n%s\n", log, src);
        gl.DeleteShader(sh);
        return 0;
    }
    return sh;
}

} // namespace

GLuint link_program(const char* vs, const char* fs)
{
    // Both shaders are compiled before either result is tested, so one run reports the errors of
    // both.
    GLuint v = compile(GL_VERTEX_SHADER, vs);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v)
            gl.DeleteShader(v);
        if (f)
            gl.DeleteShader(f);
        return 0;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // GL keeps an attached shader alive until its program goes, so deleting here only drops our
    // hold on it, whether or not linking worked.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "d3d9 gl: program link failed:\n%s\n", log);
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

// Expects a linked program and leaves it bound, so a caller that tracks the current program must
// take that into account.
std::unique_ptr<FfProgram> make_program(GLuint p)
{
    auto prog = std::make_unique<FfProgram>();
    prog->program = p;
    // A uniform the linker removed, or that the source never declared, gives -1. GL silently
    // ignores uploads to -1, so one structure serves all variants.
    auto loc = [p](const char* name) { return gl.GetUniformLocation(p, name); };
    prog->world = loc("u_world");
    prog->wv = loc("u_wv");
    prog->wvp = loc("u_wvp");
    prog->normal_mat = loc("u_normal_mat");
    prog->viewport = loc("u_viewport");
    prog->half_pixel = loc("u_half_pixel");
    prog->clip_planes = loc("u_clip_planes");
    prog->light_diffuse = loc("u_light_diffuse");
    prog->light_specular = loc("u_light_specular");
    prog->light_ambient = loc("u_light_ambient");
    prog->light_pos = loc("u_light_pos");
    prog->light_dir = loc("u_light_dir");
    prog->light_atten = loc("u_light_atten");
    prog->light_spot = loc("u_light_spot");
    prog->mat_diffuse = loc("u_mat_diffuse");
    prog->mat_ambient = loc("u_mat_ambient");
    prog->mat_specular = loc("u_mat_specular");
    prog->mat_emissive = loc("u_mat_emissive");
    prog->mat_power = loc("u_mat_power");
    prog->global_ambient = loc("u_global_ambient");
    prog->tex_matrix = loc("u_tex_matrix");
    prog->bump_mat = loc("u_bump_mat");
    prog->bump_lum = loc("u_bump_lum");
    prog->tfactor = loc("u_tfactor");
    prog->stage_const = loc("u_stage_const");
    prog->fog = loc("u_fog");
    prog->fog_color = loc("u_fog_color");
    prog->alpha_ref = loc("u_alpha_ref");
    prog->point = loc("u_point");
    prog->point_scale = loc("u_point_scale");
    // Uniform1i writes to the program in use, so it must be bound before the sampler units are
    // set.
    gl.UseProgram(p);
    // Sampler i always reads texture unit i, so this is set once and never touched per draw.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "u_tex" + std::to_string(i);
        const GLint l = gl.GetUniformLocation(p, name.c_str());
        if (l >= 0)
            gl.Uniform1i(l, i);
    }
    // The fixed-function generators declare none of the u_s, u_vs_ or u_ps_ names, so for their
    // programs these lookups give -1. They matter for programs built from other sources.
    for (int i = 0; i < 16; ++i) {
        const std::string name = "u_s" + std::to_string(i);
        const GLint l = gl.GetUniformLocation(p, name.c_str());
        if (l >= 0)
            gl.Uniform1i(l, i);
    }
    prog->vs_c = loc("u_vs_c");
    prog->vs_i = loc("u_vs_i");
    prog->vs_b = loc("u_vs_b");
    prog->ps_c = loc("u_ps_c");
    return prog;
}

FfProgram* FfCache::get(const FfKey& key)
{
    // The raw bytes of the key are the lookup string, padding included. Keys must therefore be
    // zeroed before they are filled, or equal states could miss each other and compile twice. Zero
    // bytes inside are fine, as the length is given.
    std::string k(reinterpret_cast<const char*>(&key), sizeof key);
    auto it = programs_.find(k);
    if (it != programs_.end())
        return it->second.get();
    const std::string vs = ff_vertex_source(key);
    const std::string fs = ff_fragment_source(key);
    GLuint p = link_program(vs.c_str(), fs.c_str());
    // Nothing is stored on failure, so the next call with this key builds the shaders again.
    // Callers must be ready for null.
    if (!p)
        return nullptr;
    std::unique_ptr<FfProgram> prog = make_program(p);
    // Taken before the move empties prog. The program lives on the heap, so the pointer stays
    // valid as the map grows, until clear() is called.
    FfProgram* raw = prog.get();
    programs_.emplace(std::move(k), std::move(prog));
    return raw;
}

void FfCache::clear()
{
    // Pointers handed out by get() dangle after this. The test of gl.DeleteProgram lets the cache
    // be emptied even when the GL functions were never loaded.
    for (auto& [k, p] : programs_)
        if (p->program && gl.DeleteProgram)
            gl.DeleteProgram(p->program);
    programs_.clear();
}

} // namespace d3d9gl
