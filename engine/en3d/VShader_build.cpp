// The fragment list of a draw state: which named fragments, in which order,
// make its vertex shader.
#include "en3d/Camera.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VertexFormat.h"

#include <cstdio>

namespace {

// Collects fragment names into the caller's array in the order they are added. Fixed names are
// string literals; numbered ones are formatted into the caller's built buffers and the list keeps
// just a pointer to them, so those buffers must live as long as the names are used.
class NameList
{
public:
    NameList(const char** out, char (*built)[128]) : out_(out), built_(built) {}

    void add(const char* name)
    {
        // The last slot stays free for the null that build_names writes after the list, so at most
        // 255 of the 256 places are filled; a name beyond that is dropped silently.
        if (n_ < VShader::list_room - 1) {
            out_[n_++] = name;
        }
    }
    // A name made from a pattern, kept in the caller's buffers.
    void add_built(const char* pattern, int a, int b)
    {
        // Two names a stage is the most stage_coordinates can ask for: one remapped and one from
        // the format's own sets. It runs at most once a build.
        if (b_ >= draw_stage_count * 2) {
            return;
        }
        // A pattern with a single %d ignores b. With a = 2 and b = 0, the remapping pattern gives
        // write_custom_texture_coordinate_2_from_0.
        std::snprintf(built_[b_], 128, pattern, a, b);
        add(built_[b_++]);
    }
    void add_once(bool& done, const char* name)
    {
        if (!done) {
            add(name);
            done = true;
        }
    }
    int size() const { return n_; }

private:
    const char** out_;
    char (*built_)[128];
    int n_ = 0;
    int b_ = 0;
};

// Zero is the disabled setting of a stage's transform flags, and all bits set is treated the same
// way. upload_transforms makes the same test when it picks the identity matrix, so the two must
// agree.
bool transformed(uint32_t flags)
{
    return flags != 0 && flags != 0xFFFFFFFFu;
}

// Answers with the fallback when there is no device, so a list can still be built then. The value
// comes from the device at build time, not from the record, so one record can give different lists
// under different render states.
uint32_t device_state(D3DRENDERSTATETYPE state, uint32_t fallback)
{
    uint32_t v = fallback;
    if (sys3d.device) {
        sys3d.device->GetRenderState(state, &v);
    }
    return v;
}

} // namespace

// Walks the numbered steps once and appends names as it goes. The order of the steps is the link
// order, so a fragment that makes a value has to be added before those that use it. The local
// flags remember which shared values are already made, so that a later step can ask for one
// without adding it twice.
int VShader::build_names(const VShaderRecord& r, const char* names[list_room],
                         char built[draw_stage_count * 2][128]) const
{
    NameList list(names, built);
    const uint32_t feat = r.features;
    const int f = r.format->format;
    const uint32_t fvf = r.format->fvf;
    const uint32_t m = r.shading_mode;
    const bool depth_maps = camera && camera->depth_shadow_mode;
    bool obj_position = false, obj_normal = false, eye = false;
    auto position_once = [&] { list.add_once(obj_position, "calculate_objectspace_position"); };
    auto normal_once = [&] { list.add_once(obj_normal, "calculate_objectspace_normal"); };
    auto eye_once = [&] { list.add_once(eye, "create_normalized_eye_to_vertex"); };

    // Rendering into the shadow map needs just the position as the light sees it, so this branch
    // ends the list early: no lighting, colours or fog. upload_shadow sends the matching light
    // matrix under the same bit.
    if (feat & 0x2000) {
        if (f == 7) {
            list.add("calculate_skin_vertex_render_shadow_map");
        } else if (f == 8) {
            list.add("calculate_blend_vertex_render_shadow_map");
        } else if (fvf & D3DFVF_XYZ) {
            list.add("transform_and_write_proj_light");
            // The mode is tested as bits here, not compared as a number: 12 & 0x33 is 0 and adds
            // the coordinate, 14 & 0x33 is 2 and does not.
            if (!(m & 0x33)) {
                list.add("write_default_texture_coordinate_0");
            }
            if (!depth_maps) {
                list.add("transform_and_write_object_normal");
            }
        }
        // Without the camera's depth shadow mode the depth is computed and carried in smpick4,
        // which has to be cleared first and written last; with it, the projected position alone is
        // enough.
        if (!depth_maps) {
            list.add("clear_smpick4");
            list.add("generate_rcp_proj_light");
            list.add("compute_depth_and_write_smpick4_x");
            list.add("sub_slope_depth_bias_smpick4_x");
            list.add("write_smpick4");
        }
        list.add("write_proj_light");
        names[list.size()] = nullptr;
        return list.size();
    }

    // 1. Position.
    if (f == 7) {
        list.add((feat & 0x4000) ? "calculate_skin_vertex_apply_shadow_map"
                                 : "calculate_skin_vertex");
        // The skinning fragment counts as the maker of both object-space values, so position_once
        // and normal_once add nothing for this format later on.
        obj_position = obj_normal = true;
    } else if (f == 8) {
        if (feat & 0x4000) {
            list.add("calculate_blend_vertex_apply_shadow_map");
        }
        obj_position = obj_normal = true;
    } else if (fvf & D3DFVF_XYZ) {
        list.add("transform_and_write_position");
        if (feat & 0x4000) {
            list.add("transform_and_write_proj_light");
            list.add("transform_and_write_object_normal");
        }
    } else {
        // Pretransformed vertices (D3DFVF_XYZRHW, 0x004) lack the D3DFVF_XYZ bit 0x002 and land
        // here; their position is already in screen space.
        list.add("write_untransformed_position");
    }

    // 2. Point size, cleared coordinates.
    if (fvf & D3DFVF_PSIZE) {
        list.add("write_vertex_psize");
    }
    // These are the two fog bits whose factor step 8 writes into a texture coordinate, so the
    // coordinates are cleared before anything writes them.
    if (feat & 0x000C) {
        list.add("clear_texture_coordinates");
    }

    // 3. Texture coordinates.
    auto stage_coordinates = [&] {
        for (int s = 0; s < draw_stage_count; ++s) {
            const uint32_t i = r.tex_index[s];
            // Skips a stage with no index, a stage that reads its own set (the second loop handles
            // those) and one whose coordinates Direct3D generates, which is what the 0x70000 bits
            // mark.
            if (i == 0xFFFFFFFFu || i == static_cast<uint32_t>(s) || (i & 0x70000)) {
                continue;
            }
            list.add_built(transformed(r.tex_transform[s])
                               ? "write_custom_transformed_texture_coordinate_%d_from_%d"
                               : "write_custom_texture_coordinate_%d_from_%d",
                           s, static_cast<int>(i));
        }
        // Then come the sets the vertices really carry. With one set, stage 1 reading set 0 and no
        // transforms, the result is write_custom_texture_coordinate_1_from_0 followed by
        // write_default_texture_coordinate_0.
        for (int k = 0; k < r.format->sets && k < draw_stage_count; ++k) {
            list.add_built(transformed(r.tex_transform[k])
                               ? "write_transformed_texture_coordinate_%d"
                               : "write_default_texture_coordinate_%d",
                           k, 0);
        }
    };
    auto camera_coordinates = [&] {
        list.add("write_default_texture_coordinate_0");
        list.add("write_transformed_camera_pos_to_texture_coordinate_1");
    };
    // The order of the tests is the priority: scattering fog decides first, then specular, then
    // the mode. Modes 27 to 29 therefore get their special coordinates just with bit 0x0800 set.
    if (feat & 0x0800) {
        if (m == 27) {
            list.add("write_stage_scattering_texture_blend_coordinates");
        } else if (m == 28) {
            list.add("write_stage_scattering_lightmap_coordinates");
        } else if (m == 29) {
            list.add("write_stage_scattering_texture_blend_lightmap_coordinates");
        } else if (m == 54) {
            camera_coordinates();
        } else {
            stage_coordinates();
        }
    } else if (r.specular) {
        list.add("write_stage_specular_coordinates");
    } else if (m == 24) {
        list.add("write_stage_scattering_texture_blend_coordinates");
    } else if (f == 7 && m >= 14 && m <= 18) {
        // Format 7 already has its normal from step 1, so this adds nothing; the eye vector is the
        // new part, and the cube-map fragment after it needs both.
        normal_once();
        eye_once();
        list.add("calculate_cube_mapping_texture_coordinates");
        list.add("write_cube_mapping_texture_coordinates_1");
        list.add("write_default_texture_coordinate_0");
    } else if (m == 54) {
        camera_coordinates();
    } else {
        stage_coordinates();
    }

    // 4. Shadow-map coordinates.
    if (feat & 0x4000) {
        list.add("generate_rcp_proj_light");
        list.add("clear_smpick5");
        list.add("clear_smpick4");
        if (!depth_maps) {
            list.add("compute_depth_and_write_smpick4_x");
        }
        list.add("compute_texture_coordinates_and_write_smpick5");
        list.add("compute_falloff_and_write_smpick4_y");
    }

    // 5. Lighting.
    const bool normals = !r.format->no_normal;
    // With this bit the scattering fragment takes the place of the lights, and step 6 is skipped
    // as well, so r.lit has no effect on the list.
    if (feat & 0x0040) {
        list.add("calculate_objectspace_position");
        obj_position = true;
        list.add("transform_to_eyespace");
        eye_once();
        list.add((feat & 0x4000) ? "scattering_to_shadow" : "scattering");
    } else if (normals) {
        if (r.lit) {
            list.add("clear_diffuse_color");
            list.add("clear_specular_color");
            // Formats 7 and 8 got their position and normal in step 1; the others must make them
            // before a light fragment can use them.
            if (f != 7 && f != 8) {
                list.add("calculate_objectspace_position");
                list.add("calculate_objectspace_normal");
                obj_position = obj_normal = true;
            }
            if (r.specular) {
                list.add("transform_normal_to_eyespace");
                eye_once();
                if (r.has_point) {
                    list.add("add_point_light");
                }
                if (r.has_directional) {
                    list.add("add_directional_light");
                }
                if (r.has_spot) {
                    list.add("add_spot_light");
                }
            } else {
                // The special variants need both the setting and the fog bit. They exist here for
                // directional and point lights; a spot light takes the plain fragment either way.
                const bool special = special_lighting && (feat & 0x0800);
                if (feat & 0x0800) {
                    list.add("transform_normal_to_eyespace");
                    eye_once();
                }
                if (r.has_directional) {
                    list.add(special ? "add_directional_light_special"
                                     : "add_directional_light_no_specular");
                }
                if (r.has_point) {
                    list.add(special ? "add_point_light_special" : "add_point_light_no_specular");
                }
                if (r.has_spot) {
                    list.add("add_spot_light_no_specular");
                }
            }
            if ((feat & 0x0001) && f == 5) {
                list.add("calculate_dot3_light");
            }
        } else {
            list.add("set_default_diffuse_color");
            list.add("set_default_specular_color");
        }
    }

    // 6. Colours.
    auto shadow_picks = [&] {
        if (feat & 0x4000) {
            list.add("write_smpick5");
            list.add("write_smpick4");
        }
    };
    if (!(feat & 0x0040)) {
        const bool colour_vertex = device_state(D3DRS_COLORVERTEX, 1) != 0;
        if (feat & 0x0200) {
            list.add("write_vertex_diffuse_color");
            list.add("write_cel_shade_texture_coordinate");
        } else if (!normals) {
            // A format without a normal cannot be lit, so its vertex colours go straight through.
            list.add("write_vertex_diffuse_color");
            list.add("write_vertex_specular_color");
        } else if (r.lit) {
            // Just the top four of the low sixteen bits choose the ambient source. Options 0x1200
            // mask to 0x1000 and take vertex colour 1, while 0x3000 matches no single source and
            // clears the ambient instead.
            const uint32_t options = r.material_options & 0xf000;
            if (m == 22 || m == 27 || options == 0) {
                list.add("calculate_world_ambient_with_material");
            } else if (options == 0x1000) {
                list.add("calculate_world_ambient_with_vertex_color_1");
            } else if (options == 0x2000) {
                list.add("calculate_world_ambient_with_vertex_color_2");
            } else {
                list.add("clear_world_ambient");
            }
            const bool dot3 = (feat & 0x0001) && f == 5;
            // A material source set on the device wins over everything the vertex carries, dot3
            // formats included; the vertex format is looked at after that.
            if (device_state(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1) == D3DMCS_MATERIAL) {
                list.add("write_diffuse_color_with_material_diffuse");
            } else if (dot3) {
                list.add("write_diffuse_color_with_vertex_diffuse");
                list.add("write_diffuse_color_to_T6");
                shadow_picks();
            } else if ((fvf & D3DFVF_DIFFUSE) || f == 7 || f == 8) {
                list.add("write_diffuse_color_with_vertex_diffuse");
                shadow_picks();
            } else {
                list.add("write_diffuse_color");
            }
            if (dot3) {
                list.add("write_specular_color");
            } else if (device_state(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2) ==
                       D3DMCS_MATERIAL) {
                list.add("write_specular_color_with_material_specular");
            } else if (fvf & D3DFVF_SPECULAR) {
                list.add("write_specular_color_with_vertex_specular");
            } else {
                list.add("write_specular_color");
            }
        } else if (m == 54) {
            list.add("write_diffuse_color_with_vertex_diffuse_without_ambient");
            shadow_picks();
        } else if (colour_vertex) {
            shadow_picks();
            list.add("write_diffuse_color_with_vertex_diffuse_without_ambient");
        } else {
            shadow_picks();
            list.add("clear_world_ambient");
            list.add("write_diffuse_color");
        }
    }

    // 7. Clip plane.
    if (f == 7 && sys3d.user_clip_planes == 0 && sys3d.ps_major > 0) {
        // update_constants fills the plane under the same two device conditions. It does so for
        // format 8 too, where write drops it if the shader has no register for it.
        list.add("clip_plane_fragment");
    }

    // 8. Fog.
    auto fog_to_coordinate = [&] {
        // Stage 1 selects coordinate 1; any other stage number selects coordinate 2.
        list.add(r.fog_stage == 1 ? "write_fog_to_texture_coordinate_1"
                                  : "write_fog_to_texture_coordinate_2");
    };
    // At most one kind of fog is added, the first that matches: features 0x0806 give scattering
    // fog alone, and 0x0006 the Direct3D fog factor but no fog coordinate.
    if (feat & 0x0800) {
        list.add("calculate_objectspace_position");
        obj_position = true;
        list.add("transform_to_eyespace");
        eye_once();
        list.add("scattering_fog");
    } else if (feat & 0x0002) {
        position_once();
        eye_once();
        list.add("calculate_linear_normal_fog_factor");
        list.add("write_d3d_fog_factor");
    } else if (feat & 0x0004) {
        list.add("transform_to_eyespace");
        eye_once();
        list.add("calculate_linear_normal_fog_factor");
        fog_to_coordinate();
    } else if (feat & 0x0008) {
        list.add("transform_to_eyespace");
        eye_once();
        list.add("calculate_objectspace_position");
        list.add("calculate_height_fog_factor");
        fog_to_coordinate();
    }

    // 9. Dot3.
    if ((feat & 0x0001) && f == 5) {
        // The texture-space step works on the normalized eye vector, so the position and the eye
        // vector have to be in the list before it.
        position_once();
        eye_once();
        list.add("transform_normalized_eye_to_texture_space");
        list.add("write_texture_space_normalized_eye_to_texture_coordinates_2");
        normal_once();
        list.add("calculate_cube_mapping_texture_coordinates");
        list.add("write_cube_mapping_texture_coordinates_3");
    }

    // 10. Cube mapping.
    if ((m >= 14 && m <= 18) || m == 55) {
        position_once();
        normal_once();
        eye_once();
        list.add("calculate_cube_mapping_texture_coordinates");
        list.add("write_cube_mapping_texture_coordinates_1");
    }

    // The null ends the list for a reader that does not take the count; it is not included in the
    // returned size.
    names[list.size()] = nullptr;
    return list.size();
}
