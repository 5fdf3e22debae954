// The stepwise static reader. Versions 0, 50 and 100 are small enough to be
// read in one call; 500 and 501 are read in slices.
#include "en3d/Plane.h"
#include "ilib/Filemem.h"

// Reads a static plane over one or more calls, with the progress kept in the caller's state. At
// the start step it resets the plane, reads the version and finishes the small versions at once;
// later calls skip that and go by the stored version. An unknown version or a zero result from a
// reader clears the plane.
int Plane::read_step(Filemem& file, PlaneReadState& state, int async_textures)
{
    if (state.step == PlaneReadState::step_start) {
        state.async_textures = static_cast<uint8_t>(async_textures);
        init(0, 0, 0, 1);
        convert_format(1);
        int32_t version = -1;
        if (int64_t(file.size()) - int64_t(file.tell()) < 4 || !file.read(&version, 4)) {
            state.result = 0;
            state.resume_position = file.tell();
            return 0;
        }
        state.version = version;
        frame_mode = 4;
        int result = 0;
        switch (version) {
        case 500:
        case 501:
            break;
        case 0:
            result = read_v0(file, async_textures);
            break;
        case 50:
            result = read_v50(file, async_textures);
            break;
        case 100:
            result = read_v100(file, async_textures);
            break;
        default:
            break;
        }
        if (version != 500 && version != 501) {
            state.result = static_cast<uint8_t>(result);
            state.resume_position = file.tell();
            if (!result) {
                clear(); // nothing half read stays
            }
            return result;
        }
    }
    if (state.version != 500 && state.version != 501) {
        state.result = 0;
        return 0;
    }
    // Version 501 stores three colour floats after each base vertex, so the last argument makes
    // the reader take 44 bytes per vertex, not 32.
    const int result = read_static_data_step(file, state, state.version == 501);
    if (!result) {
        clear();
    }
    return result;
}
