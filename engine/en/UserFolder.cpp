#include "en/UserFolder.h"

#include "en/EngineDevice.h"

#include "win32/Dir.h"
#include "win32/MsgBox.h"
#include "win32/Path.h"

#include <cstdio>
#include <cstring>
#include <string>

char user_folder[user_folder_size + 1] = {};
uint8_t no_sound = 0;

namespace {

// Appends a folder name to the text (kept within the user folder's size)
// and creates that folder.
void append(char* text, const char* name)
{
    size_t n = std::strlen(text);
    std::snprintf(text + n, user_folder_size + 1 - n, "%s", name);
}

void append_and_create(char* text, const char* name)
{
    append(text, name);
    plat::create_folder(text);
}

constexpr const char* user_names = "\\My Games\\Tavrin\\";

bool fits(const std::string& docs)
{
    return docs.size() + std::strlen(user_names) <= static_cast<size_t>(user_folder_size);
}

} // namespace

void make_user_folder(plat::WindowHandle)
{
    std::memset(user_folder, 0, sizeof user_folder);
    // The documents folder is asked to exist, as the shell would create it.
    std::string docs = plat::documents_folder();
    if (!fits(docs)) {
        // A cut path would name some other folder: the settings go to one
        // that can hold them, and the player is told where.
        std::string fallback = plat::fallback_documents_folder();
        if (!fits(fallback))
            fallback = "/tmp";
        std::string note = "tavrin: the documents folder's path is too long for the user folder (" +
                           std::to_string(docs.size()) + " characters); using " + fallback +
                           " instead\n";
        plat::debug_output(note.c_str());
        docs = fallback;
    }
    std::snprintf(user_folder, sizeof user_folder, "%s", docs.c_str());
    plat::create_folder(user_folder);
    append(user_folder, "\\");
    append_and_create(user_folder, "My Games\\");
    append_and_create(user_folder, "Tavrin\\");
}

void before_box_hook()
{
    int32_t level = engine_device.device_level();
    if (level < 2)
        return;
    if (level >= 3 && engine_device.screen_has_surface())
        engine_device.push_unlocked();
    engine_device.present_to_first_buffer();
}

void after_box_hook()
{
    int32_t level = engine_device.device_level();
    if (level < 2)
        return;
    engine_device.present_all_buffers();
    if (level >= 3 && engine_device.screen_has_surface())
        engine_device.pop_unlocked();
}
