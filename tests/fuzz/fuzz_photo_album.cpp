// The photo album and the gallery's photo panel over a photo read from the
// disk: its fact sheet of any bytes and its pictures of any bytes, listed,
// loaded and shown (number, date, hotel name, description) on the null
// device; no dialogs exist, so only the reads, look-ups and texts run.
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "ensound/Photos.h"
#include "screens/i_gallerypanel.h"
#include "screens/i_photoalbum.h"
#include "support/NullSys3D.h"

#include <cstdio>
#include <filesystem>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static std::unique_ptr<NullSys3D> device;
    static const std::string folder = "user/PHOTO/INTERFACE/S1/FUZZ/";
    if (!device) {
        device = std::make_unique<NullSys3D>();
        std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
        std::filesystem::create_directories(fuzz::root_dir() + "/" + folder);
        tex_dir.init();
        texture_mgr.init();
        texture_mgr.mip_levels = 1;
        snapshots.open_folder("FUZZ");
    }
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::put(folder + "PHOTO001.TXT", parts[0]);
    fuzz::put(folder + "PHOTO001.JPG", parts[1]);
    fuzz::put(folder + "XHOTO001.JPG", parts[1]);
    fuzz::guarded([] {
        snapshots.rescan();
        Photos::set_current(snapshots.count());
        PhotoAlbum album;
        album.refresh_photo();
        GalleryPanelPhoto panel(&snapshots);
        panel.build_items();
        (void)panel.item_count();
    });
    texture_mgr.purge(0);
    return 0;
}
